#pragma once
// Windows that keep their design size.
class QWidget;

namespace FixedSizeWindow {

// Makes the top-level window keep its size: it offers no maximise or
// full-screen button, and a maximised or full-screen state that a window
// manager (or anything else) gives it is undone at once, so the window stays
// where and how it was.
void keep(QWidget* window);

} // namespace FixedSizeWindow
