#include "fncts_windows.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTextEdit>
#include <QVariant>

#include "fncts_dialogs.h"

namespace Fncts {
namespace {

const QString lineEnd = QStringLiteral("\n");

// Set on a control once it has been shifted, so that a window opened again
// without being rebuilt keeps its controls at the shifted design position.
constexpr const char* shiftedProperty = "zvDecPosCtrlShifted";

// The shift of a control's top by its class; the first row that matches
// holds. Controls of any other class give -1: they are left alone.
int shiftForControl(const QWidget* control)
{
    if (qobject_cast<const QLineEdit*>(control))
        return 0;
    if (qobject_cast<const QTextEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control))
        return 0;
    if (qobject_cast<const QLabel*>(control))
        return 0;
    if (qobject_cast<const QSlider*>(control))
        return 2;
    if (qobject_cast<const QProgressBar*>(control))
        return 3;
    if (qobject_cast<const QAbstractSpinBox*>(control))
        return 0;
    return -1;
}

bool isSegmentedButton(const QWidget* control, const QWidget* window)
{
    // The focus may sit on a part of the segmented button rather than on it.
    // The button is one of the widgets above this module: known by class name.
    for (const QWidget* w = control; w != nullptr && w != window; w = w->parentWidget()) {
        if (w->inherits("SegmentedButton"))
            return true;
    }
    return false;
}

} // namespace

void DecPosCtrl(QWidget* window)
{
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        const int shift = shiftForControl(control);
        if (shift <= 0 || control->property(shiftedProperty).toBool())
            continue;
        control->move(control->x(), control->y() + shift);
        control->setProperty(shiftedProperty, true);
    }
}

void WrkArrSegButBugF(QWidget* window)
{
    QWidget* focused = window->focusWidget();
    if (focused == window)
        focused = nullptr;
    if (focused == nullptr || isSegmentedButton(focused, window)) {
        if (focused != nullptr)
            focused->clearFocus();
        window->setFocus(Qt::OtherFocusReason);
        return;
    }
    focused->setFocus(Qt::OtherFocusReason);
}

bool CmLabBlockUI(int mode, QWidget* window, QLabel* label0, QLabel* label1)
{
    if (mode != 0)
        return true;
    if (label0->parentWidget() != window) {
        MsgBox(QStringLiteral("Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(0).Parent is not Nil"));
    }
    label1->setObjectName(label0->objectName() + QStringLiteral("1"));
    label1->setText(QStringLiteral(" "));
    label1->setGeometry(label0->geometry());
    label0->setText(QStringLiteral(" "));
    return true;
}

void WAcrashWinClose(QWidget* /*window*/)
{
}

void CtrlFenetrOuv(const QList<QWidget*>& allowed)
{
    QString report;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        if (!window->isVisible() || allowed.contains(window))
            continue;
        report += lineEnd + QStringLiteral(" • '") + window->windowTitle() + QStringLiteral("'");
    }
    if (!report.isEmpty()) {
        MsgBox(QStringLiteral(
                   "Error ! Please contact the authors, PrefsCharger, Windows launched before read AffHelpTag !")
               + report);
    }
}

} // namespace Fncts
