// The two number fields and the recalculation road: an edit arms the typing
// delay, whose end runs the drivers; the focus handlers strip and restore the
// digit grouping; Escape stops a running calculation; the popups and the
// alphabet rerun the conversion.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "app.h"
#include "fncts.h"
#include "masked_line_edit.h"
#include "number_text.h"
#include "radio_group.h"
#include "segmented_button.h"
#include "ui_win_main.h"
#include "win_main.h"

namespace {

using Fncts::withoutBlanks;

// The most characters that one paste, drop or input method's commit may put in
// the source-base field. The largest number the program takes has 40 binary
// digits, 49 characters with the blanks between groups of four; this leaves
// room for a blank after every digit, blanks and line ends around them, and
// leading zeros. A longer text cannot be a number of the range, and would only
// keep the interface busy laying it out and converting it.
constexpr qsizetype longestSourceBasePaste = 256;

bool isNumeric(const QString& text)
{
    return platform::IsNumeric(text.toStdString());
}

// Routes the focus and key events of the two number fields, and the window's
// own keys and activation, to the window's handlers.
class NumberFieldEvents final : public QObject {
public:
    NumberFieldEvents(WinMain* window, QObject* nbreField, QObject* baseOrgField)
        : QObject(window), window_(window), nbreField_(nbreField), baseOrgField_(baseOrgField)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool nbre = watched == nbreField_;
        const bool baseOrg = watched == baseOrgField_;
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Focus that moves because another window, a dialog or a menu
            // became active is not the user entering or leaving the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if ((!nbre && !baseOrg) || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            // The field's own handling first: a Tab into a field selects its
            // text, which the handler then replaces by a caret at the end.
            watched->event(event);
            const bool in = event->type() == QEvent::FocusIn;
            if (nbre)
                in ? window_->EditFieldNbre_FocusReceived() : window_->EditFieldNbre_FocusLost();
            else
                in ? window_->EditFieldBaseOrg_FocusReceived() : window_->EditFieldBaseOrg_FocusLost();
            return true;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (nbre)
                return window_->EditFieldNbre_KeyDown(key);
            if (baseOrg)
                return window_->EditFieldBaseOrg_KeyDown(key);
            // Keys that no control took reach the window.
            if (watched == window_)
                return window_->Event_KeyDown(key);
            return false;
        }
        case QEvent::WindowActivate:
            if (watched == window_)
                window_->Event_Activated();
            return false;
        default:
            return false;
        }
    }

private:
    WinMain* window_;
    QObject* nbreField_;
    QObject* baseOrgField_;
};

} // namespace

void WinMain::bindTypingEvents()
{
    connect(form_->EditFieldNbre, &QLineEdit::textChanged, this, &WinMain::EditFieldNbre_TextChanged);
    connect(form_->EditFieldBaseOrg, &QLineEdit::textChanged, this, &WinMain::EditFieldBaseOrg_TextChanged);
    connect(TimerTempo, &QTimer::timeout, this, &WinMain::TimerTempo_Action);
    connect(form_->PopupMenuBaseOrg, &QComboBox::currentIndexChanged, this, &WinMain::PopupMenuBaseOrg_SelectionChanged);
    connect(form_->PopupMenuBaseDest, &QComboBox::currentIndexChanged, this, &WinMain::PopupMenuBaseDest_SelectionChanged);
    connect(form_->RadGrp09AZ, &RadioGroup::selectionChanged, this, &WinMain::RadGrp09AZ_SelectionChanged);
    connect(form_->SegButtListNb1ers, &SegmentedButton::pressed, this, &WinMain::SegButtListNb1ers_Pressed);
    connect(form_->CheckBoxFormatAuto, &QCheckBox::toggled, this, &WinMain::CheckBoxFormatAuto_ValueChanged);

    form_->EditFieldBaseOrg->setLongestInsertion(longestSourceBasePaste);

    auto* events = new NumberFieldEvents(this, form_->EditFieldNbre, form_->EditFieldBaseOrg);
    form_->EditFieldNbre->installEventFilter(events);
    form_->EditFieldBaseOrg->installEventFilter(events);
    installEventFilter(events);
    numberFieldEvents_ = events;
}

void WinMain::EditFieldNbre_TextChanged()
{
    const QString text = form_->EditFieldNbre->text();
    if (Fncts::AinitProg && typing_.FocusNbre && text != memMeTextNbre_) {
        typing_.DrapTimerNbre = true;
        TimerTempo->start();
    }
    memMeTextNbre_ = text;
}

void WinMain::EditFieldBaseOrg_TextChanged()
{
    const QString text = form_->EditFieldBaseOrg->text();
    if (Fncts::AinitProg && typing_.FocusBase && text != memMeTextBaseOrg_) {
        typing_.DrapTimerNbre = false;
        TimerTempo->start();
    }
    memMeTextBaseOrg_ = text;
}

void WinMain::TimerTempo_Action()
{
    // Quitting has begun: the pending recalculation is dropped.
    if (TimerQuit->isActive() || app_.DrapOkQuit)
        return;
    if (calculation_.CalculEnCours()) {
        TimerTempo->start();
        return;
    }
    ChangeNbre();
}

void WinMain::ChangeNbre()
{
    ConvNbreBaseD();
    const QString t = form_->EditFieldNbre->text();
    if (t.isEmpty() || isNumeric(withoutBlanks(t))) {
        DecompPremDeb(false);
        ConvNbreLettresD();
    }
}

// The flags follow the real focus, also while the gate holds the rest of
// these handlers back: the busy look of a calculation started by the program's
// own rewrites (the format toggle) can disable the focused control, and Qt
// then hands the focus on to a number field that the user goes on typing in.
void WinMain::EditFieldNbre_FocusReceived()
{
    const bool entering = Fncts::AinitProg && !typing_.FocusNbre;
    typing_.FocusNbre = true;
    if (!entering)
        return;
    Fncts::AinitProg = false;
    const QString u = withoutBlanks(form_->EditFieldNbre->text());
    if (isNumeric(u))
        form_->EditFieldNbre->setText(u);
    form_->EditFieldNbre->setCursorPosition(static_cast<int>(form_->EditFieldNbre->text().size()));
    Fncts::AinitProg = true;
}

void WinMain::EditFieldBaseOrg_FocusReceived()
{
    const bool entering = Fncts::AinitProg && !typing_.FocusBase;
    typing_.FocusBase = true;
    if (!entering)
        return;
    Fncts::AinitProg = false;
    if (!isErrorText(form_->EditFieldBaseOrg->text()))
        form_->EditFieldBaseOrg->setText(withoutBlanks(form_->EditFieldBaseOrg->text()));
    form_->EditFieldBaseOrg->setCursorPosition(static_cast<int>(form_->EditFieldBaseOrg->text().size()));
    Fncts::AinitProg = true;
}

void WinMain::EditFieldNbre_FocusLost()
{
    if (!typing_.FocusNbre)
        return;
    // Cleared before the rewrite, so that the rewrite schedules nothing.
    typing_.FocusNbre = false;
    if (!Fncts::AinitProg)
        return;
    form_->EditFieldNbre->setText(FormatNbre(form_->EditFieldNbre->text(), form_->CheckBoxFormatAuto->isChecked()));
}

void WinMain::EditFieldBaseOrg_FocusLost()
{
    if (!typing_.FocusBase)
        return;
    typing_.FocusBase = false;
    if (!Fncts::AinitProg)
        return;
    const QString text = form_->EditFieldBaseOrg->text();
    if (!isErrorText(text))
        form_->EditFieldBaseOrg->setText(FormatType(withoutBlanks(text), form_->PopupMenuBaseOrg->currentIndex() + 2,
                                                    form_->CheckBoxFormatAuto->isChecked()));
}

bool WinMain::EditFieldNbre_KeyDown(int key)
{
    if (key == Qt::Key_Escape && !Fncts::ArretUrg && calculation_.CalculEnCours()) {
        Fncts::ArretUrg = true;
        // The calculation keeps running on its thread meanwhile and sees the request.
        Fncts::PlayT(app_.Zoum(), true);
    }
    return false;
}

bool WinMain::Event_KeyDown(int key)
{
    EditFieldNbre_KeyDown(key);
    return key != Qt::Key_Tab;
}

void WinMain::baseSettingChanged()
{
    if (Fncts::AinitProg)
        ConvNbreBaseD();
}

void WinMain::Event_Activated()
{
    Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
    Fncts::WrkArrSegButBugF(this);
}
