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
#include "win_infos.h"
#include "win_prefs.h"

namespace {

WinMain* theWindow = nullptr;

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
    if (theWindow == nullptr) {
        auto* window = new WinMain();
        window->Event_Opening();
    }
    return theWindow;
}

WinMain::WinMain() : form_(std::make_unique<Ui::WinMain>())
{
    theWindow = this;
    setObjectName(QStringLiteral("WinMain"));
    Layout();
    CreateControls();
    bindEvents();
}

WinMain::~WinMain()
{
    delete numberFieldEvents_;
    stopCalculationForGood();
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
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    FixedSizeWindow::keep(this);
    // The window takes the size of its menu bar and content, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    App* app = App::instance();
    setMenuBar(app->MenuBar1());
    app->registerWindow(this);
}

void WinMain::CreateControls()
{
    EditFieldNbre = form_->EditFieldNbre;
    GroupBoxLettre = form_->GroupBoxLettre;
    PushButtonPressPapLettr = form_->PushButtonPressPapLettr;
    EditFieldMonnaies = form_->EditFieldMonnaies;
    EditFieldMonnaie = form_->EditFieldMonnaie;
    EditFieldCentimes = form_->EditFieldCentimes;
    EditFieldCentime = form_->EditFieldCentime;
    TxtAreaLettres = form_->TxtAreaLettres;
    CheckBoxMajusc = form_->CheckBoxMajusc;
    PopupMenuLg = form_->PopupMenuLg;
    CheckBoxTrUnion = form_->CheckBoxTrUnion;
    GroupBox1 = form_->GroupBox1;
    PopupMenuBaseOrg = form_->PopupMenuBaseOrg;
    PopupMenuBaseDest = form_->PopupMenuBaseDest;
    PushButtonPressPapBOrg = form_->PushButtonPressPapBOrg;
    PushButtonPressPapBDest = form_->PushButtonPressPapBDest;
    EditFieldBaseDest = form_->EditFieldBaseDest;
    EditFieldBaseOrg = form_->EditFieldBaseOrg;
    RadGrp09AZ = form_->RadGrp09AZ;
    GroupBox2 = form_->GroupBox2;
    PushButtDecomposer = form_->PushButtDecomposer;
    PushButtonPressPapPrem = form_->PushButtonPressPapPrem;
    TxtAreaDecomp1er = form_->TxtAreaDecomp1er;
    SegButtListNb1ers = form_->SegButtListNb1ers;
    StaticTextEnBase10 = form_->StaticTextEnBase10;
    CheckBoxFormatAuto = form_->CheckBoxFormatAuto;
    ProgressWheel1 = form_->ProgressWheel1;

    // The localised captions.
    GroupBoxLettre->setTitle(Localisation::GpBox3());
    GroupBox1->setTitle(Localisation::GpBox1());
    GroupBox2->setTitle(Localisation::GpBox2());
    CheckBoxMajusc->setText(Localisation::ChBoxMajusc());
    CheckBoxFormatAuto->setText(Localisation::ChBoxFormatAuto());
    PushButtDecomposer->setText(Localisation::Btn_Decomposer());
    SegButtListNb1ers->addSegment(Localisation::BevButtListe(), 100);

    // Fields and areas stay white with black text in the dark appearance too.
    for (QWidget* field : {static_cast<QWidget*>(EditFieldNbre), static_cast<QWidget*>(EditFieldMonnaies),
                           static_cast<QWidget*>(EditFieldMonnaie), static_cast<QWidget*>(EditFieldCentimes),
                           static_cast<QWidget*>(EditFieldCentime), static_cast<QWidget*>(EditFieldBaseDest),
                           static_cast<QWidget*>(EditFieldBaseOrg)})
        FormColours::paintWhiteField(field);
    FormColours::paintBlackText(StaticTextEnBase10);
    ProgressWheel1->setVisible(false);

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

    App* app = App::instance();
    connect(app, &App::updateCheckRequested, this, &WinMain::SendUpdateRequest);
    connect(app, &App::informationWindowRequested, this, [] { WinInfos::instance()->ShowModal(); });
    connect(app, &App::preferencesDialogRequested, this, [] { WinPrefs::instance()->ShowModal(); });
    connect(app, &App::quitRequested, this, [this] {
        if (!Event_CancelClosing(true))
            quitApplication();
    });
}

void WinMain::SegButtListNb1ers_Pressed(int /*segment*/)
{
    App* app = App::instance();
    if (SegButtListNb1ers->isSegmentSelected(0)) {
        // The segment is selected only while the prime list window is open.
        if (!app->WinNbresPremiers())
            SegButtListNb1ers->setSegmentSelected(0, false);
    } else if (PrimeListWindow* primeList = app->openPrimeListWindow()) {
        // A refused close leaves the window open: the segment says so again.
        if (!primeList->widget()->close())
            SegButtListNb1ers->setSegmentSelected(0, true);
    }
    Fncts::WrkArrSegButBugF(this);
}

void WinMain::closeEvent(QCloseEvent* event)
{
    event->setAccepted(!Event_CancelClosing(appQuitting_));
}
