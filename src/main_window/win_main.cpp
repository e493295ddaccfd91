/*
 * Builds the converter window in three steps, then routes its close and quit requests. The
 * constructor loads the form and fixes the window's shape, then fills in captions and creates the
 * timers and the update connection, and connects signals last, because the connections need those
 * objects to exist. Closing the window and quitting the application both ask Event_CancelClosing,
 * whose true means "stay open". The prime list segment is kept in step with the window it opens
 * and closes.
 */
#include "win_main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app.h"
#include "ui_win_main.h"
#include "copy_button.h"
#include "fixed_size_window.h"
#include "fncts.h"
#include "form_colours.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "prime_list_window.h"
#include "progress_wheel.h"
#include "radio_group.h"
#include "result_area.h"
#include "segmented_button.h"
#include "blocker_label.h"
#include "url_connection.h"

namespace {

// Set by the constructor and cleared by the destructor; instance() hands it out without ownership.
WinMain* theWindow = nullptr;

// The timer is returned stopped and fires once per start(); window is its parent and deletes it.
QTimer* timer(QObject* window, const char* name, int periodMs)
{
    auto* t = new QTimer(window);
    t->setObjectName(QString::fromLatin1(name));
    t->setSingleShot(true);
    t->setInterval(periodMs);
    return t;
}

} // namespace

WinMain* WinMain::instance()
{
    return theWindow;
}

WinMain::WinMain(App& app, calculation::CalculationService& calculation)
    : app_(app), calculation_(calculation), form_(std::make_unique<Ui::WinMain>())
{
    theWindow = this;
    setObjectName(QStringLiteral("WinMain"));
    Layout();
    CreateControls();
    bindEvents();
}

// The calculation service is held by reference and must still be alive here, since a running job
// is stopped and waited for before the form and the other members go.
WinMain::~WinMain()
{
    delete numberFieldEvents_;
    stopCalculationForGood();
    // A window built later has put itself here, and its pointer must survive the end of this one.
    if (theWindow == this)
        theWindow = nullptr;
}

QLabel* WinMain::LabBlockUI(int index) const
{
    return UiBlockerLabel::member(this, index);
}

void WinMain::Layout()
{
    form_->setupUi(this);
    // With CustomizeWindowHint only the hints listed apply, so the window has no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    FixedSizeWindow::keep(this);
    // The window takes the size of its menu bar and content, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    App* app = &app_;
    setMenuBar(app->MenuBar1());
    app->registerWindow(this);
}

void WinMain::CreateControls()
{
    // The localised captions.
    form_->GroupBoxLettre->setTitle(Localisation::GpBox3());
    form_->GroupBox1->setTitle(Localisation::GpBox1());
    form_->GroupBox2->setTitle(Localisation::GpBox2());
    form_->CheckBoxMajusc->setText(Localisation::ChBoxMajusc());
    form_->CheckBoxFormatAuto->setText(Localisation::ChBoxFormatAuto());
    form_->PushButtDecomposer->setText(Localisation::Btn_Decomposer());
    form_->SegButtListNb1ers->addSegment(Localisation::BevButtListe(), 100);

    // Fields and areas stay white with black text in the dark appearance too.
    for (QWidget* field : std::initializer_list<QWidget*>{form_->EditFieldNbre, form_->EditFieldMonnaies,
                                                          form_->EditFieldMonnaie, form_->EditFieldCentimes,
                                                          form_->EditFieldCentime, form_->EditFieldBaseDest,
                                                          form_->EditFieldBaseOrg})
        FormColours::paintWhiteField(field);
    FormColours::paintBlackText(form_->StaticTextEnBase10);
    // Shown by DecompPremDeb when a background factorization starts, hidden again by
    // TimerThr_Action at the hand-off.
    form_->ProgressWheel1->setVisible(false);

    // None of the timers runs yet. TimerThr's 1 ms is its period at rest; TimerThr_Action
    // lengthens it while it has to wait.
    TimerTempo = timer(this, "TimerTempo", 20);
    TimerVerMaJ = timer(this, "TimerVerMaJ", 1);
    TimerQuit = timer(this, "TimerQuit", 10);
    TimerThr = timer(this, "TimerThr", 1);
    UiBlockerLabel::attach(this);
    URLCnctVerMaJ = new UrlConnection(this);
    URLCnctVerMaJ->setObjectName(QStringLiteral("URLCnctVerMaJ"));
}

void WinMain::bindEvents()
{
    bindCalculationEvents();
    connect(TimerQuit, &QTimer::timeout, this, &WinMain::TimerQuit_Action);
    connect(TimerVerMaJ, &QTimer::timeout, this, &WinMain::TimerVerMaJ_Action);
    connect(URLCnctVerMaJ, &UrlConnection::contentReceived, this, &WinMain::URLCnctVerMaJ_ContentReceived);
    connect(URLCnctVerMaJ, &UrlConnection::error, this, &WinMain::URLCnctVerMaJ_Error);

    App* app = &app_;
    connect(app, &App::updateCheckRequested, this, &WinMain::SendUpdateRequest);
    // With this window as the context object, the connection ends when the window is destroyed.
    connect(app, &App::quitRequested, this, [this] {
        if (!Event_CancelClosing(true))
            quitApplication();
    });
}

// Acts on the segment's state as it stands at the call: selected asks App for the window and is
// cleared again if none comes back; not selected closes the window, if App returns one.
void WinMain::SegButtListNb1ers_Pressed(int /*segment*/)
{
    App* app = &app_;
    if (form_->SegButtListNb1ers->isSegmentSelected(0)) {
        // The segment is selected only while the prime list window is open.
        if (!app->WinNbresPremiers())
            form_->SegButtListNb1ers->setSegmentSelected(0, false);
    } else if (PrimeListWindow* primeList = app->openPrimeListWindow()) {
        // A refused close leaves the window open: the segment says so again.
        if (!primeList->widget()->close())
            form_->SegButtListNb1ers->setSegmentSelected(0, true);
    }
    Fncts::WrkArrSegButBugF(this);
}

bool WinMain::formatAuto() const
{
    return form_->CheckBoxFormatAuto->isChecked();
}

bool WinMain::listSegmentSelected() const
{
    return form_->SegButtListNb1ers->isSegmentSelected(0);
}

// Writes only on a real change, so repeating the current state leaves the control untouched.
void WinMain::setListSegmentSelected(bool selected)
{
    if (form_->SegButtListNb1ers->isSegmentSelected(0) != selected)
        form_->SegButtListNb1ers->setSegmentSelected(0, selected);
}

// The quit runs from the event loop about 10 ms later, after the caller has returned; a second
// call before then restarts the wait.
void WinMain::startQuitTimer()
{
    TimerQuit->start();
}

void WinMain::closeEvent(QCloseEvent* event)
{
    // An event not accepted keeps the window open and makes close() return false.
    event->setAccepted(!Event_CancelClosing(appQuitting_));
}
