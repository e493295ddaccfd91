/*
 * Checks a saved window rectangle against the display and the minimum size, then returns it
 * unchanged or gives a default one.
 */
#include "window_placement.h"

namespace WindowPlacement {

Rect place(const Rect& saved, QSize display, int currentWidth, QSize minimum)
{
    const int left = saved[0];
    const int top = saved[1];
    const int width = saved[2];
    const int height = saved[3];
    const bool fits = left >= 0 && top >= 20 && width >= minimum.width() && height >= minimum.height()
                      && left + width <= display.width() && top + height <= display.height();
    if (fits)
        return saved;
    // On a display 1920 wide, a currentWidth of 600 gives a left of 1310.
    return {static_cast<qint16>(display.width() - (currentWidth + 10)), qint16(60),
            static_cast<qint16>(minimum.width()), static_cast<qint16>(minimum.height())};
}

} // namespace WindowPlacement
