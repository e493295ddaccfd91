#include "fixed_size_window.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace FixedSizeWindow {
namespace {

constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// A window manager may offer "full screen" (or a maximise) even for a window
// whose size cannot change: the window then jumps to the corner of the screen
// over a black backdrop. The state is taken back once the change is over.
class StateGuard final : public QObject {
public:
    explicit StateGuard(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowStateChange
            && (window_->windowState() & enlarged)) {
            QTimer::singleShot(0, window_, [window = window_] {
                if (window->windowState() & enlarged)
                    window->setWindowState(window->windowState() & ~enlarged);
            });
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void keep(QWidget* window)
{
    window->setWindowFlags((window->windowFlags() | Qt::CustomizeWindowHint)
                           & ~(Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint));
    window->installEventFilter(new StateGuard(window));
}

} // namespace FixedSizeWindow
