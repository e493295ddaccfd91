/*
 * Shows two settings of the application object for editing and writes them back only on OK. The
 * constructor fills the form, connects the signals and then runs the opening, which places the
 * dialog, arms the close guard and loads the settings. OK collects the settings, releases the
 * guard and calls done; Cancel does the same without collecting. The controls hold the only copy
 * of the edits, so a cancelled dialog has nothing to undo.
 */
#include "win_prefs.h"

#include <QKeyEvent>
#include <cmath>

#include "app.h"
#include "localisation.h"
#include "seams.h"
#include "blocker_label.h"
#include "ui_win_prefs.h"

WinPrefs::WinPrefs(App& app) : app_(app), ui_(std::make_unique<Ui::WinPrefs>())
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Movable modal, fixed size, no button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    setWindowTitle(Localisation::WinPref_Title());

    ui_->PushButtOk->setText(Localisation::Btn_Ok());
    ui_->PushButtAnnuler->setText(Localisation::Btn_Annuler());
    ui_->CheckBoxAutoUpdt->setText(Localisation::Pref_ChBoxAutoUpdt());
    ui_->StTextVolume->setText(Localisation::StText_VolSfx());
    QPalette colours = ui_->StTextVolume->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::WindowText, QColor(0x00, 0x00, 0x00));
    ui_->StTextVolume->setPalette(colours);
    UiBlockerLabel::attach(this);

    connect(ui_->PushButtOk, &QPushButton::clicked, this, &WinPrefs::PushButtOk_Pressed);
    connect(ui_->PushButtAnnuler, &QPushButton::clicked, this, &WinPrefs::PushButtAnnuler_Pressed);
    // Connected before Event_Opening, so that loading a volume that differs from the form's value
    // also fills the slider's tooltip.
    connect(ui_->SliderVol, &QSlider::valueChanged, this, &WinPrefs::SliderVol_ValueChanged);
    Event_Opening();
}

WinPrefs::~WinPrefs() = default;

void WinPrefs::ShowModal()
{
    // exec() deletes a WA_DeleteOnClose dialog when its loop ends, so the dialog must come from
    // new and is gone after this call.
    exec();
}


QLabel* WinPrefs::LabBlockUI(int index) const
{
    return UiBlockerLabel::member(this, index);
}

void WinPrefs::applySettings()
{
    App* app = &app_;
    ui_->CheckBoxAutoUpdt->setChecked(app->AutoCheckUpdt);
    // Passing -1 with false is the reading form of DefVolSon; collectSettings passes the slider's
    // value with true.
    ui_->SliderVol->setValue(app->DefVolSon(-1, false));
}

void WinPrefs::collectSettings()
{
    App* app = &app_;
    app->AutoCheckUpdt = ui_->CheckBoxAutoUpdt->isChecked();
    app->DefVolSon(static_cast<qint16>(ui_->SliderVol->value()), true);
}

void WinPrefs::Event_Opening()
{
    Fncts::DecPosCtrl(this);

    // Just below the top of the main window, centred on it, kept on the main display.
    if (AppWindow* mainWin = app_.mainWindow()) {
        const QWidget* main = mainWin->widget();
        const QRect mainArea = main->geometry();
        // With the main window at 100, 1000 wide, and a dialog 400 wide, x is 100 + 300 = 400.
        double x = mainArea.left() + static_cast<double>(mainArea.width() - width()) / 2.0;
        x = std::max(0.0, x);
        // Applied after the lower limit, so the right edge wins: on a display 1920 wide, a dialog
        // of 400 goes no further than 1520.
        x = std::min(x, static_cast<double>(Seams::screen().displayGeometry().width() - width()));
        setGeometry(static_cast<int>(std::trunc(x)), mainArea.top() + 30, width(), height());
    }

    guard_.open();
    applySettings();
}

bool WinPrefs::Event_CancelClosing(bool /*appQuitting*/)
{
    return guard_.cancelClosing(this);
}

void WinPrefs::Event_Activated()
{
    Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}

void WinPrefs::PushButtOk_Pressed()
{
    collectSettings();
    // Released before done(), which would otherwise refuse the close with a beep.
    guard_.release();
    done(QDialog::Accepted);
}

void WinPrefs::PushButtAnnuler_Pressed()
{
    guard_.release();
    done(QDialog::Rejected);
}

void WinPrefs::SliderVol_ValueChanged(int value)
{
    ui_->SliderVol->setToolTip(QString::number(value));
}

// Every road that closes the dialog (its buttons, the title bar, the
// application quitting) ends here, so none passes the guard unasked.
void WinPrefs::done(int result)
{
    if (Event_CancelClosing(false))
        return;
    QDialog::done(result);
}

bool WinPrefs::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activated();
    return QDialog::event(event);
}

// Escape presses Cancel rather than closing the dialog behind the guard's back.
void WinPrefs::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        // The click runs PushButtAnnuler_Pressed, which releases the guard first; QDialog's own
        // handling of Escape would meet the armed guard and be refused.
        ui_->PushButtAnnuler->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
