// Where things sit in a velocity curve picture: its size in pixels and the
// plot area, whose axes both run over the MIDI range 0..127. Pixel positions
// are of the picture's top-left corner, y growing downwards.
// Thread: constants and pure functions, callable from anywhere.
#pragma once

#include <array>

namespace kandrel::host::curvelayout {

constexpr int kWidth = 800;
constexpr int kHeight = 500;

// The plot area: room for the title and legend above, tick labels and axis
// names on the left and below.
constexpr double kPlotLeft = 72.0;
constexpr double kPlotRight = 772.0;
constexpr double kPlotTop = 64.0;
constexpr double kPlotBottom = 436.0;

constexpr double kRangeMax = 127.0;

// The x position of an input value (velocity or note number).
constexpr double X(double Input) { return kPlotLeft + Input * (kPlotRight - kPlotLeft) / kRangeMax; }
// The y position of an output velocity.
constexpr double Y(double Velocity) { return kPlotBottom - Velocity * (kPlotBottom - kPlotTop) / kRangeMax; }

// Tick marks, grid lines and their labels, the same on both axes.
constexpr std::array<int, 9> kTicks = {0, 16, 32, 48, 64, 80, 96, 112, 127};

}  // namespace kandrel::host::curvelayout
