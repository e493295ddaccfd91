#pragma once
// Acts on the program's modal windows while their own event loop runs: each
// time a modal dialog is shown, `onShown` runs with it once the loop has
// started, so a test can look at the window and press its buttons. The
// action may run before the window system has made the window active or
// given it a focus widget, so an action sends its keys to the window or to a
// control, never to whatever has the focus. Without an action the window is
// answered by its default button, as Return would. A window still open after
// the action fails the test and is hidden.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;

namespace TestSupport {

class ModalDriver final : public QObject {
    Q_OBJECT

public:
    ModalDriver();
    ~ModalDriver() override;

    std::function<void(QDialog*)> onShown;
    // Every modal dialog shown so far, by object name, with the busy flag
    // seen when it showed.
    struct Shown {
        QString name;
        bool drapMenu = false;
    };
    QList<Shown> shown;

    static void pressDefaultButton(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace TestSupport
