// Writes one PNG that shows all 27 panel bitmaps from the built-in resource
// table, each with its id and size; long frame strips are laid out as grids
// of their frames:
//   contact-sheet <output.png>
#include "CBitmap.h"
#include "COffscreenContext.h"
#include "PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr CCoord kSheetWidth = 1300;
constexpr CCoord kMargin = 12;
constexpr CCoord kCaption = 16;
constexpr CColor kSheet{70, 72, 78};
constexpr CColor kCaptionInk{235, 235, 235};

// Strips shown as grids: frame height and frames per row.
struct Reflow {
    int32_t id;
    CCoord frameHeight;
    int32_t perRow;
};
constexpr Reflow kReflows[] = {{129, 33, 15}, {142, 33, 15}, {133, 45, 5}};

struct Tile {
    CBitmap* bitmap;
    CCoord width, height;
    CCoord frameHeight; // 0: shown whole
    int32_t perRow;
};

// The caller must call forget on the tile's bitmap when done. Width and height are the space the
// tile takes on the sheet, which for a reflowed strip differs from the bitmap's own size.
Tile tileFor(int32_t id)
{
    Tile tile{new CBitmap(id), 0, 0, 0, 1};
    tile.width = tile.bitmap->getWidth();
    tile.height = tile.bitmap->getHeight();
    // A bitmap without height is left as a whole tile, so a missing strip gets no grid.
    for (const Reflow& r : kReflows)
        if (r.id == id && tile.height > 0) {
            const int32_t frames = tile.height / r.frameHeight;
            // Rounds up so that a partly filled last row counts: 40 frames at 15 per row give (40
            // + 14) / 15 = 3 rows, and with 33-pixel frames a height of 3 * 35 = 105.
            const int32_t rows = (frames + r.perRow - 1) / r.perRow;
            tile.frameHeight = r.frameHeight;
            tile.perRow = r.perRow;
            tile.width = r.perRow * (tile.bitmap->getWidth() + 2);
            tile.height = rows * (r.frameHeight + 2);
        }
    return tile;
}

void drawTile(COffscreenContext& sheet, const Tile& tile, CCoord x, CCoord y)
{
    const CCoord w = tile.bitmap->getWidth();
    if (!tile.frameHeight) {
        tile.bitmap->draw(&sheet, CRect(x, y, x + w, y + tile.bitmap->getHeight()));
        return;
    }
    const int32_t frames = tile.bitmap->getHeight() / tile.frameHeight;
    for (int32_t f = 0; f < frames; ++f) {
        // With 33-pixel frames at 15 per row, frame 17 lands in column 2 of row 1, 35 pixels below
        // the first row, and is read from 17 * 33 = 561 pixels down the strip.
        const CCoord fx = x + (f % tile.perRow) * (w + 2), fy = y + (f / tile.perRow) * (tile.frameHeight + 2);
        tile.bitmap->draw(&sheet, CRect(fx, fy, fx + w, fy + tile.frameHeight), CPoint(0, f * tile.frameHeight));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    // Tiles are measured and placed before anything is drawn, because the sheet's height is known
    // only after the last shelf.
    std::vector<std::pair<int32_t, Tile>> tiles;
    for (int32_t id = 128; id <= 154; ++id)
        tiles.emplace_back(id, tileFor(id));

    // Shelf layout: left to right, a new shelf when the row is full.
    struct Placed {
        CCoord x, y;
    };
    std::vector<Placed> places;
    CCoord x = kMargin, y = kMargin, shelf = 0;
    for (const auto& [id, tile] : tiles) {
        const CCoord w = std::max<CCoord>(tile.width, 70);
        // The second test keeps a tile wider than the sheet on an empty shelf instead of opening
        // another below it.
        if (x + w + kMargin > kSheetWidth && x > kMargin) {
            x = kMargin;
            y += shelf + kCaption + kMargin;
            shelf = 0;
        }
        places.push_back({x, y});
        x += w + kMargin;
        shelf = std::max(shelf, tile.height);
    }
    const CCoord height = y + shelf + kCaption + kMargin;

    COffscreenContext sheet(nullptr, kSheetWidth, height, kSheet);
    sheet.setFont(kNormalFontSmall);
    sheet.setFontColor(kCaptionInk);
    int missing = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const auto& [id, tile] = tiles[i];
        const Placed at = places[i];
        const std::string caption = std::to_string(id) + "  " + std::to_string(tile.bitmap->getWidth()) + "x" +
                                    std::to_string(tile.bitmap->getHeight());
        // The temporary string for a missing bitmap lives until drawString returns, so its pointer
        // is good for the call.
        sheet.drawString(tile.bitmap->isLoaded() ? caption.c_str() : (caption + " missing").c_str(),
                         CRect(at.x, at.y, at.x + 300, at.y + kCaption - 2), false, kLeftText);
        drawTile(sheet, tile, at.x, at.y + kCaption);
        missing += !tile.bitmap->isLoaded();
        tile.bitmap->forget();
    }
    if (!writePng(argv[1], sheet.getPicture())) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // The sheet is already written, so a missing bitmap shows there by its caption even though the
    // exit code is 1.
    if (missing) {
        std::fprintf(stderr, "%d bitmaps are missing from the resource table\n", missing);
        return 1;
    }
    return 0;
}
