#include "win_prefs.h"

#include <QKeyEvent>
#include <cmath>

#include "app.h"
#include "localisation.h"
#include "seams.h"
#include "blocker_label.h"
#include "ui_win_prefs.h"

namespace {

WinPrefs* theWindow = nullptr;

} // namespace

WinPrefs* WinPrefs::instance()
{
    if (theWindow == nullptr) {
        auto* window = new WinPrefs();
        window->Event_Opening();
    }
    return theWindow;
}

WinPrefs::WinPrefs() : ui_(std::make_unique<Ui::WinPrefs>())
{
    theWindow = this;
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Movable modal, fixed size, no button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    setWindowTitle(Localisation::WinPref_Title());

    PushButtOk()->setText(Localisation::Btn_Ok());
    PushButtAnnuler()->setText(Localisation::Btn_Annuler());
    CheckBoxAutoUpdt()->setText(Localisation::Pref_ChBoxAutoUpdt());
    StTextVolume()->setText(Localisation::StText_VolSfx());
    QPalette colours = StTextVolume()->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::WindowText, QColor(0x00, 0x00, 0x00));
    StTextVolume()->setPalette(colours);
    UiBlockerLabel::attach(this);

    connect(PushButtOk(), &QPushButton::clicked, this, &WinPrefs::PushButtOk_Pressed);
    connect(PushButtAnnuler(), &QPushButton::clicked, this, &WinPrefs::PushButtAnnuler_Pressed);
    connect(SliderVol(), &QSlider::valueChanged, this, &WinPrefs::SliderVol_ValueChanged);
}

WinPrefs::~WinPrefs()
{
    if (theWindow == this)
        theWindow = nullptr;
}

void WinPrefs::ShowModal()
{
    exec();
}

QPushButton* WinPrefs::PushButtOk() const { return ui_->PushButtOk; }
QPushButton* WinPrefs::PushButtAnnuler() const { return ui_->PushButtAnnuler; }
QCheckBox* WinPrefs::CheckBoxAutoUpdt() const { return ui_->CheckBoxAutoUpdt; }
QLabel* WinPrefs::StTextVolume() const { return ui_->StTextVolume; }
QSlider* WinPrefs::SliderVol() const { return ui_->SliderVol; }

QLabel* WinPrefs::LabBlockUI(int index) const
{
    return UiBlockerLabel::member(this, index);
}

void WinPrefs::applySettings()
{
    App* app = App::instance();
    CheckBoxAutoUpdt()->setChecked(app->AutoCheckUpdt);
    SliderVol()->setValue(app->DefVolSon(-1, false));
}

void WinPrefs::collectSettings()
{
    App* app = App::instance();
    app->AutoCheckUpdt = CheckBoxAutoUpdt()->isChecked();
    app->DefVolSon(static_cast<qint16>(SliderVol()->value()), true);
}

void WinPrefs::Event_Opening()
{
    Fncts::DecPosCtrl(this);

    // Just below the top of the main window, centred on it, kept on the main display.
    if (AppWindow* mainWin = App::instance()->mainWindow()) {
        const QWidget* main = mainWin->widget();
        const QRect mainArea = main->geometry();
        double x = mainArea.left() + static_cast<double>(mainArea.width() - width()) / 2.0;
        x = std::max(0.0, x);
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
    SliderVol()->setToolTip(QString::number(value));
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
        PushButtAnnuler()->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
