#include "modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "fncts_flags.h"

namespace TestSupport {

ModalDriver::ModalDriver()
{
    qApp->installEventFilter(this);
}

ModalDriver::~ModalDriver()
{
    qApp->removeEventFilter(this);
}

void ModalDriver::pressDefaultButton(QDialog* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isDefault()) {
            button->click();
            return;
        }
    }
}

bool ModalDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // The progress window of the prime file closes by itself once its
        // task has ended: nobody answers it.
        if (dialog != nullptr && dialog->isModal() && dialog->isWindow()
            && !dialog->inherits("WinChargSauvNb1ers")) {
            shown.append({dialog->objectName(), Fncts::DrapMenu});
            QPointer<QDialog> target(dialog);
            // Queued: the action runs inside the dialog's own event loop.
            QTimer::singleShot(0, this, [this, target] {
                if (!target)
                    return;
                if (onShown)
                    onShown(target);
                else
                    pressDefaultButton(target);
                // A window the action failed to close would hold the test
                // for ever: it fails the test and is hidden, which ends its loop.
                if (target && target->isVisible()) {
                    QTest::qFail("the modal window was left open", __FILE__, __LINE__);
                    target->hide();
                }
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace TestSupport
