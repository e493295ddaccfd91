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
#include <QThread>
#include <QTimer>

#include "app.h"
#include "copy_button.h"
#include "fncts_windows.h"
#include "form_colours.h"
#include "localisation.h"
#include "masked_line_edit.h"
#include "prime_list_window.h"
#include "progress_wheel.h"
#include "radio_group.h"
#include "result_area.h"
#include "segmented_button.h"
#include "lab_block_ui.h"
#include "url_connection.h"

namespace {

WinMain* theWindow = nullptr;

// Places a control by its position in the window's content area, whatever
// group box holds it.
void place(QWidget* control, int left, int top, int width, int height)
{
    QPoint offset;
    if (auto* group = qobject_cast<QGroupBox*>(control->parentWidget()))
        offset = group->pos();
    control->setGeometry(QRect(QPoint(left, top) - offset, QSize(width, height)));
}

template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLineEdit* whiteField(QLineEdit* field, Qt::Alignment alignment)
{
    field->setAlignment(alignment | Qt::AlignVCenter);
    field->setFrame(true);
    FormColours::paintWhiteField(field);
    return field;
}

QTimer* timer(QObject* window, const char* name, int periodMs)
{
    auto* t = named(new QTimer(window), name);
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

WinMain::WinMain()
{
    theWindow = this;
    setObjectName(QStringLiteral("WinMain"));
    Layout();
    CreateControls();
    bindEvents();
}

WinMain::~WinMain()
{
    if (theWindow == this)
        theWindow = nullptr;
}

QLabel* WinMain::LabBlockUI(int index) const
{
    return UiBlockerLabel::member(this, index);
}

void WinMain::Layout()
{
    setWindowTitle(QStringLiteral("Zorvane"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* content = new QWidget(this);
    content->setFixedSize(contentWidth, contentHeight);
    setCentralWidget(content);
    // The window takes the size of its menu bar and content, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    App* app = App::instance();
    setMenuBar(app->MenuBar1());
    app->registerWindow(this);
}

void WinMain::CreateControls()
{
    _CreateControls0();
    _CreateControls1();

    // Tab visits the inputs only; results, popups of bases and buttons are passed by.
    const QList<QWidget*> tabOrder{EditFieldNbre,     EditFieldBaseOrg, RadGrp09AZ->button(0),
                                   RadGrp09AZ->button(1), EditFieldMonnaies, EditFieldMonnaie,
                                   EditFieldCentimes, EditFieldCentime, CheckBoxMajusc,
                                   PopupMenuLg,       CheckBoxTrUnion};
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i), tabOrder.at(i + 1));
}

void WinMain::_CreateControls0()
{
    QWidget* content = centralWidget();
    const Qt::FocusPolicy noStop = Qt::ClickFocus;

    EditFieldNbre = named(new MaskedLineEdit(content), "EditFieldNbre");
    place(EditFieldNbre, 36, 14, 320, 22);
    whiteField(EditFieldNbre, Qt::AlignRight);
    EditFieldNbre->setMask(QStringLiteral("999999999999.99"));

    GroupBoxLettre = named(new QGroupBox(Localisation::GpBox3(), content), "GroupBoxLettre");
    place(GroupBoxLettre, 20, 385, 510, 184);

    PushButtonPressPapLettr = named(new CopyButton(GroupBoxLettre), "PushButtonPressPapLettr");
    place(PushButtonPressPapLettr, 482, 507, 32, 20);
    PushButtonPressPapLettr->setFocusPolicy(noStop);

    EditFieldMonnaies = named(new QLineEdit(GroupBoxLettre), "EditFieldMonnaies");
    place(EditFieldMonnaies, 36, 507, 80, 22);
    whiteField(EditFieldMonnaies, Qt::AlignLeft);

    EditFieldMonnaie = named(new QLineEdit(GroupBoxLettre), "EditFieldMonnaie");
    place(EditFieldMonnaie, 128, 507, 80, 22);
    whiteField(EditFieldMonnaie, Qt::AlignLeft);

    EditFieldCentimes = named(new QLineEdit(GroupBoxLettre), "EditFieldCentimes");
    place(EditFieldCentimes, 230, 507, 80, 22);
    whiteField(EditFieldCentimes, Qt::AlignLeft);

    EditFieldCentime = named(new QLineEdit(GroupBoxLettre), "EditFieldCentime");
    place(EditFieldCentime, 322, 507, 80, 22);
    whiteField(EditFieldCentime, Qt::AlignLeft);

    TxtAreaLettres = named(new ResultArea(GroupBoxLettre), "TxtAreaLettres");
    place(TxtAreaLettres, 36, 415, 478, 80);
    TxtAreaLettres->setFocusPolicy(noStop);

    CheckBoxMajusc = named(new QCheckBox(Localisation::ChBoxMajusc(), GroupBoxLettre), "CheckBoxMajusc");
    place(CheckBoxMajusc, 36, 538, 272, 20);

    PopupMenuLg = named(new QComboBox(GroupBoxLettre), "PopupMenuLg");
    place(PopupMenuLg, 398, 538, 80, 20);
    PopupMenuLg->addItems({QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ch be")});
    PopupMenuLg->setCurrentIndex(0);
    PopupMenuLg->setFocusPolicy(Qt::StrongFocus);

    CheckBoxTrUnion = named(new QCheckBox(QStringLiteral("-"), GroupBoxLettre), "CheckBoxTrUnion");
    place(CheckBoxTrUnion, 322, 538, 48, 20);

    GroupBox1 = named(new QGroupBox(Localisation::GpBox1(), content), "GroupBox1");
    place(GroupBox1, 20, 57, 510, 128);

    PopupMenuBaseOrg = named(new QComboBox(GroupBox1), "PopupMenuBaseOrg");
    place(PopupMenuBaseOrg, 368, 87, 100, 20);
    PopupMenuBaseOrg->addItem(QStringLiteral("base Org"));
    PopupMenuBaseOrg->setFocusPolicy(noStop);

    PopupMenuBaseDest = named(new QComboBox(GroupBox1), "PopupMenuBaseDest");
    place(PopupMenuBaseDest, 368, 122, 100, 20);
    PopupMenuBaseDest->addItem(QStringLiteral("base Dest"));
    PopupMenuBaseDest->setFocusPolicy(noStop);

    PushButtonPressPapBOrg = named(new CopyButton(GroupBox1), "PushButtonPressPapBOrg");
    place(PushButtonPressPapBOrg, 482, 86, 32, 20);
    PushButtonPressPapBOrg->setFocusPolicy(noStop);

    PushButtonPressPapBDest = named(new CopyButton(GroupBox1), "PushButtonPressPapBDest");
    place(PushButtonPressPapBDest, 482, 121, 32, 20);
    PushButtonPressPapBDest->setFocusPolicy(noStop);

    EditFieldBaseDest = named(new QLineEdit(GroupBox1), "EditFieldBaseDest");
    place(EditFieldBaseDest, 36, 121, 320, 22);
    whiteField(EditFieldBaseDest, Qt::AlignRight);
    EditFieldBaseDest->setReadOnly(true);
    EditFieldBaseDest->setFocusPolicy(noStop);

    EditFieldBaseOrg = named(new QLineEdit(GroupBox1), "EditFieldBaseOrg");
    place(EditFieldBaseOrg, 36, 86, 320, 22);
    whiteField(EditFieldBaseOrg, Qt::AlignRight);

    RadGrp09AZ = named(new RadioGroup({QStringLiteral("01…89AB…YZ"), QStringLiteral("AB…YZ01…89")}, GroupBox1),
                       "RadGrp09AZ");
    place(RadGrp09AZ, 36, 155, 300, 20);

    GroupBox2 = named(new QGroupBox(Localisation::GpBox2(), content), "GroupBox2");
    place(GroupBox2, 20, 207, 510, 156);

    PushButtDecomposer = named(new QPushButton(Localisation::Btn_Decomposer(), GroupBox2), "PushButtDecomposer");
    place(PushButtDecomposer, 36, 330, 107, 20);
    PushButtDecomposer->setFocusPolicy(noStop);
    PushButtDecomposer->setEnabled(false);

    PushButtonPressPapPrem = named(new CopyButton(GroupBox2), "PushButtonPressPapPrem");
    place(PushButtonPressPapPrem, 482, 329, 32, 20);
    PushButtonPressPapPrem->setFocusPolicy(noStop);

    TxtAreaDecomp1er = named(new ResultArea(GroupBox2), "TxtAreaDecomp1er");
    place(TxtAreaDecomp1er, 36, 237, 478, 80);
    TxtAreaDecomp1er->setFocusPolicy(noStop);

    SegButtListNb1ers = named(new SegmentedButton(GroupBox2), "SegButtListNb1ers");
    SegButtListNb1ers->addSegment(Localisation::BevButtListe(), 100);
    place(SegButtListNb1ers, 153, 329, 100, 24);

    StaticTextEnBase10 = named(new QLabel(QStringLiteral("… EnBase10 …"), content), "StaticTextEnBase10");
    place(StaticTextEnBase10, 368, 15, 104, 20);
    StaticTextEnBase10->setWordWrap(false);
    StaticTextEnBase10->setTextInteractionFlags(Qt::NoTextInteraction);
    FormColours::paintBlackText(StaticTextEnBase10);

    CheckBoxFormatAuto = named(new QCheckBox(Localisation::ChBoxFormatAuto(), content), "CheckBoxFormatAuto");
    place(CheckBoxFormatAuto, 366, 34, 128, 20);
    CheckBoxFormatAuto->setFocusPolicy(noStop);

    TimerTempo = timer(this, "TimerTempo", 20);

    ProgressWheel1 = named(new ProgressWheel(content), "ProgressWheel1");
    place(ProgressWheel1, 514, 14, 16, 16);
    ProgressWheel1->setVisible(false);

    TimerVerMaJ = timer(this, "TimerVerMaJ", 1);
    TimerQuit = timer(this, "TimerQuit", 10);
}

void WinMain::_CreateControls1()
{
    ThreadDecPrems = named(new QThread(this), "ThreadDecPrems");
    TimerThr = timer(this, "TimerThr", 1);
    UiBlockerLabel::attach(this);
    URLCnctVerMaJ = named(new UrlConnection(this), "URLCnctVerMaJ");
}

void WinMain::bindEvents()
{
    connect(TimerQuit, &QTimer::timeout, this, &WinMain::TimerQuit_Action);
    connect(TimerVerMaJ, &QTimer::timeout, this, &WinMain::TimerVerMaJ_Action);
    connect(SegButtListNb1ers, &SegmentedButton::pressed, this, &WinMain::SegButtListNb1ers_Pressed);
    connect(URLCnctVerMaJ, &UrlConnection::contentReceived, this, &WinMain::URLCnctVerMaJ_ContentReceived);
    connect(URLCnctVerMaJ, &UrlConnection::error, this, &WinMain::URLCnctVerMaJ_Error);

    App* app = App::instance();
    connect(app, &App::updateCheckRequested, this, &WinMain::SendUpdateRequest);
    connect(app, &App::quitRequested, this, [this] {
        if (!Event_CancelClosing(true))
            quitApplication();
    });
}

void WinMain::SegButtListNb1ers_Pressed(int /*segment*/)
{
    App* app = App::instance();
    if (SegButtListNb1ers->isSegmentSelected(0)) {
        app->WinNbresPremiers();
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
