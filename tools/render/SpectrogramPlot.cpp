/*
 * Draws two spectrograms with axes and a shared colour scale into an offscreen picture and writes
 * it as PNG. Each panel asks its spectrogram for one level per pixel, and `levelColour` turns that
 * into a colour, for the panels and the legend alike. Rows are spaced evenly in the logarithm of
 * frequency; the tick marks use the inverse of the same mapping, so the two formulas must change
 * together. The PNG goes to the output's temporary path and is committed only once it has been
 * written.
 */
#include "SpectrogramPlot.h"

#include "COffscreenContext.h"
#include "PngWriter.h"
#include "SafeOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kLeft = 56;        // frequency labels
constexpr int kRight = 16;
constexpr int kTitle = 24;
constexpr int kPanelHeight = 256;
constexpr int kTimeAxis = 22;
constexpr int kLegend = 30;
constexpr double kLowestHertz = 20.0;
// The bottom of the colour scale, higher than the floor `Spectrogram::decibels` returns: levels
// from here down are all drawn black.
constexpr double kFloorDecibels = -120.0;

const CColor kBackground{24, 24, 28};
const CColor kInk{220, 220, 220};
const CColor kTick{150, 150, 150};

// Dark to bright through blue, purple, orange and yellow: quiet parts recede,
// loud ones stand out, and the order reads without a legend.
CColor levelColour(double decibels)
{
    static constexpr CColor kStops[] = {{0, 0, 0},      {30, 10, 90},   {120, 20, 140},
                                        {210, 60, 70},  {250, 150, 30}, {255, 240, 160}};
    constexpr int kLast = static_cast<int>(std::size(kStops)) - 1;
    // Maps -120..0 dB onto 0..5, the whole part picking a pair of stops and the rest the blend.
    // -60 dB gives 2.5, halfway between the third and fourth stops: {165, 40, 105}.
    const double position = std::clamp(1.0 - decibels / kFloorDecibels, 0.0, 1.0) * kLast;
    // At 0 dB the position is 5, the last stop itself; holding `below` at 4 keeps `below + 1`
    // inside the table, and t = 1 then yields the last colour.
    const int below = std::min(static_cast<int>(position), kLast - 1);
    const double t = position - below;
    auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    const CColor& from = kStops[below];
    const CColor& to = kStops[below + 1];
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

// The frequency at a row's upper edge: row 0 gives `highest`, row kPanelHeight gives 20 Hz, and
// equal steps down divide by an equal ratio. With 24000 Hz at the top, row 128 is about 693 Hz.
double rowHertz(double row, double highest)
{
    return kLowestHertz * std::pow(highest / kLowestHertz, 1.0 - row / kPanelHeight);
}

std::string hertzLabel(double hertz)
{
    char text[16];
    if (hertz >= 1000.0)
        std::snprintf(text, sizeof text, "%gk", hertz / 1000.0);
    else
        std::snprintf(text, sizeof text, "%g", hertz);
    return text;
}

std::string timeLabel(double seconds, double step, double duration)
{
    char text[24];
    // Minutes and seconds drop fractions, so they are used only with steps of a whole second or
    // more: 90 s reads 1:30.
    if (duration >= 60.0 && step >= 1.0)
        std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
    else
        std::snprintf(text, sizeof text, step < 1.0 ? "%.1f s" : "%g s", seconds);
    return text;
}

// A tick step giving at most ten labels.
double timeStep(double duration)
{
    // The steps ascend, so the first that fits is the finest: 42 s gives 21 intervals at 2 s but
    // 8.4 at 5 s, so 5 s is taken.
    for (double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1800.0})
        if (duration / step <= 10.0)
            return step;
    return 3600.0;
}

void drawPanel(COffscreenContext& context, const PlotPanel& panel, int top)
{
    const Spectrogram& spectrogram = panel.spectrogram;
    const double highest = spectrogram.sampleRate() / 2.0;
    context.setFont(kNormalFont, 0, kBoldFace);
    context.setFontColor(kInk);
    context.drawString(panel.title.c_str(), CRect(kLeft, top, kLeft + kPlotColumns, top + kTitle), false, kLeftText);

    const int plotTop = top + kTitle;
    // Each row covers the band between its own edge and the next row's, so neighbouring rows leave
    // no frequency out. The column is scaled in case the spectrogram was gathered with a different
    // number of columns than the plot has pixels.
    for (int row = 0; row < kPanelHeight; ++row) {
        const double high = rowHertz(row, highest), low = rowHertz(row + 1, highest);
        for (int column = 0; column < kPlotColumns; ++column)
            context.drawPoint(CPoint(kLeft + column, plotTop + row),
                              levelColour(spectrogram.decibels(column * spectrogram.columns() / kPlotColumns, low,
                                                               high)));
    }

    context.setFont(kNormalFontSmall);
    context.setFrameColor(kTick);
    for (double hertz : {20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0}) {
        if (hertz > highest)
            break;
        // The inverse of `rowHertz`: with 24000 Hz at the top, 1000 Hz lies 0.552 of the way up,
        // so its tick falls 115 pixels below the plot's top.
        const int y = plotTop +
                      static_cast<int>(std::lround(kPanelHeight * (1.0 - std::log(hertz / kLowestHertz) /
                                                                             std::log(highest / kLowestHertz))));
        context.drawLine(CPoint(kLeft - 5, y), CPoint(kLeft, y));
        const std::string label = hertzLabel(hertz) + (hertz == 20.0 ? " Hz" : "");
        context.drawString(label.c_str(), CRect(0, y - 7, kLeft - 7, y + 7), false, kRightText);
    }

    const int axis = plotTop + kPanelHeight;
    const double duration = static_cast<double>(spectrogram.totalFrames()) / spectrogram.sampleRate();
    const double step = timeStep(duration);
    // Multiplying the tick number avoids a growing sum of rounding errors, and the small allowance
    // keeps a tick at the very end: 3 * 0.1 comes out slightly above 0.3.
    for (int tick = 0; tick * step <= duration + 1e-9; ++tick) {
        const double seconds = tick * step;
        const int x = kLeft + static_cast<int>(std::lround(seconds / duration * kPlotColumns));
        context.drawLine(CPoint(x, axis), CPoint(x, axis + 5));
        const std::string label = timeLabel(seconds, step, duration);
        context.drawString(label.c_str(), CRect(x - 40, axis + 5, x + 40, axis + kTimeAxis), false, kCenterText);
    }
}

} // namespace

PixelBuffer drawSpectrograms(const PlotPanel& dry, const PlotPanel& wet)
{
    // One panel is 24 + 256 + 22 = 302 pixels high, so the second starts at 302 and the legend
    // strip at 604.
    const int panel = kTitle + kPanelHeight + kTimeAxis;
    COffscreenContext context(nullptr, kLeft + kPlotColumns + kRight, 2 * panel + kLegend, kBackground);
    drawPanel(context, dry, 0);
    drawPanel(context, wet, panel);

    // The legend: the colour scale, quiet to loud.
    const int top = 2 * panel + 8;
    context.setFont(kNormalFontSmall);
    context.setFontColor(kInk);
    context.drawString("level, dB of full scale:", CRect(kLeft, top, kLeft + 150, top + 14), false, kLeftText);
    for (int x = 0; x < 200; ++x) {
        // Runs from -120 dB at x = 0 to 0 dB at x = 199, matching the labels at either end.
        context.setFrameColor(levelColour(kFloorDecibels * (1.0 - x / 199.0)));
        context.drawLine(CPoint(kLeft + 150 + x, top + 2), CPoint(kLeft + 150 + x, top + 12));
    }
    context.drawString("-120", CRect(kLeft + 110, top, kLeft + 146, top + 14), false, kRightText);
    context.drawString("0", CRect(kLeft + 354, top, kLeft + 380, top + 14), false, kLeftText);
    context.drawString("frequency on a log scale; each column the mean of its 4096-point FFTs",
                       CRect(kLeft + 400, top, kLeft + kPlotColumns, top + 14), false, kRightText);
    return context.getPicture();
}

std::unique_ptr<SafeOutput> beginPlot(const std::filesystem::path& path,
                                      const std::vector<std::filesystem::path>& inputs,
                                      const std::vector<std::filesystem::path>& audioOutputs, Failure& failure)
{
    return beginSideOutput("--plot", path, inputs, audioOutputs, "name the picture FILE.png", failure);
}

std::optional<Failure> writeSpectrogramPlot(SafeOutput& output, const std::filesystem::path& path,
                                            const PlotPanel& dry, const PlotPanel& wet)
{
    Failure failure;
    if (!writePng(output.temporaryPath().c_str(), drawSpectrograms(dry, wet)))
        return Failure{ExitCode::outputUnwritable, "cannot write the plot " + path.string()};
    if (!output.commit(failure))
        return failure;
    return std::nullopt;
}
