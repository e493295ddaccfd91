#pragma once
// Where the prime list window opens: the saved rectangle when it fits on the
// display, else a default place near the display's top right corner.
#include <QSize>
#include <QtGlobal>
#include <array>

namespace WindowPlacement {

// Left, top, width and height, as the preferences keep them.
using Rect = std::array<qint16, 4>;

// The saved rectangle when it lies on the display, starts 20 points or more
// from its top and is at least the minimum size; otherwise the minimum size
// with its right edge 10 points from the display's right edge (by the window's
// current width) and its top at 60. The edge sums are formed at full width,
// so a saved rectangle near the 16-bit limit cannot wrap round onto the display.
Rect place(const Rect& saved, QSize display, int currentWidth, QSize minimum);

} // namespace WindowPlacement
