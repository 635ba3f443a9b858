// Checks the Win32 side of the GUI toolkit in a real (Wine) window system:
// the bitmap resources read back byte for byte from the module, the editor
// window shows exactly the frame buffer inside its parent, presses and the
// live mouse reach the views, and closing leaves no window or class behind,
// also when the host destroys its parent window first.
// usage: win32-gui-check BITMAP_DIR   (the BMP files named ID-name.bmp)
#include "BitmapResources.h"
#include "CBitmap.h"
#include "CFrame.h"
#include "HostWindow.h"
#include "MouseButtons.h"
#include "platform/win32/ModuleHandle.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

void check(bool condition, const std::string& what)
{
    (condition ? passed : failed)++;
    std::printf("%s: %s\n", condition ? "ok" : "FAILED", what.c_str());
}

const wchar_t kEditorClass[] = L"DualFilterEditorWindow";

// Paints a pattern and the background bitmap, and records presses the way a
// control's tracking loop reads them.
class ProbeView : public CView {
public:
    explicit ProbeView(const CRect& size) : CView(size), background(new CBitmap(128)) {}
    ~ProbeView() override { background->forget(); }

    void draw(CDrawContext* context) override
    {
        background->draw(context, size);
        for (int32_t i = 0; i < 8; ++i) {
            context->setFillColor(CColor{uint8_t(30 * i), uint8_t(255 - 20 * i), uint8_t(7 * i * i)});
            context->fillRect(CRect(20 + 60 * i, 200, 70 + 60 * i, 240));
        }
        setDirty(false);
    }

    void mouse(CDrawContext* context, CPoint& where) override
    {
        ++presses;
        pressedAt = where;
        pressButtons = context->getMouseButtons(); // the press itself
        context->getMouseLocation(liveLocation);   // from here on the live state:
        liveButtons = context->getMouseButtons();  // nothing is held
    }

    CBitmap* background;
    int presses = 0;
    CPoint pressedAt;
    int32_t pressButtons = -1;
    int32_t liveButtons = -1;
    CPoint liveLocation;
};

bool editorClassExists()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(storedModuleHandle(), kEditorClass, &info) != 0;
}

void checkResources(const std::filesystem::path& directory)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().extension() != ".bmp")
            continue;
        ++files;
        const int32_t id = std::stoi(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto resource = findBitmapResource(id);
        check(std::vector<uint8_t>(resource.begin(), resource.end()) == file,
              "resource " + std::to_string(id) + " reads back as " + entry.path().filename().string());
    }
    check(files == 27, "27 bitmap files, found " + std::to_string(files));
    check(findBitmapResource(127).empty() && findBitmapResource(155).empty(), "ids outside 128 to 154 are empty");
}

void checkWindow()
{
    HWND host = makeHostWindow(700, 400);
    check(host != nullptr, "the host window opens (a display is needed)");
    if (!host)
        return;
    const CRect size(0, 0, 610, 260);
    auto frame = std::make_unique<CFrame>(size, host, nullptr);
    auto* probe = new ProbeView(size);
    frame->addView(probe);
    frame->idle();
    pumpMessages();

    HWND editor = FindWindowExW(host, nullptr, kEditorClass, nullptr);
    check(editor != nullptr && GetParent(editor) == host, "the editor is a child window of the host's window");
    RECT client{};
    GetClientRect(editor, &client);
    check(client.right == 610 && client.bottom == 260, "the editor window is 610 by 260");

    const PixelBuffer& buffer = frame->getFrameBuffer();
    check(probe->background->getWidth() == 610, "bitmap 128 loads from the resources");
    check(captureWindow(editor, 610, 260).pixels == buffer.pixels, "the window shows the frame buffer exactly");

    // Hidden and shown again, the window repaints itself from what was presented.
    ShowWindow(editor, SW_HIDE);
    ShowWindow(editor, SW_SHOW);
    pumpMessages();
    check(captureWindow(editor, 610, 260).pixels == buffer.pixels, "the window repaints after being hidden");

    PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(123, 45));
    pumpMessages();
    check(probe->presses == 1 && probe->pressedAt == CPoint(123, 45), "a press reaches the view where it happened");
    check(probe->pressButtons == (kLButton | kShift), "the press reports left button and Shift");
    check(probe->liveButtons == 0, "the live mouse state shows no button held, got " + std::to_string(probe->liveButtons));
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(editor, &cursor);
    check(probe->liveLocation == CPoint(cursor.x, cursor.y), "the live location is the cursor in window coordinates");

    frame.reset();
    check(!IsWindow(editor), "closing the editor destroys its window");
    check(!editorClassExists(), "closing the last editor unregisters the window class");

    // Two editors at once share the class; a host may destroy its window before closing the editor.
    HWND secondHost = makeHostWindow(700, 400);
    auto first = std::make_unique<CFrame>(size, host, nullptr);
    auto second = std::make_unique<CFrame>(size, secondHost, nullptr);
    first->idle();
    second->idle();
    first.reset();
    check(editorClassExists(), "the class stays while another editor is open");
    DestroyWindow(secondHost);
    pumpMessages();
    second->idle();
    second.reset();
    check(!editorClassExists(), "an editor whose parent went first still cleans up");
    DestroyWindow(host);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32-gui-check BITMAP_DIR\n");
        return 2;
    }
    storeModuleHandle(GetModuleHandleW(nullptr));
    checkResources(argv[1]);
    checkWindow();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}
