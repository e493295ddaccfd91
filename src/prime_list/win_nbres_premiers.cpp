// The window's form, its single instance, and its life: opening, closing
// check, keys and activation.
#include "win_nbres_premiers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include "app.h"
#include "calculation_service.h"
#include "fncts.h"
#include "form_colours.h"
#include "localisation.h"
#include "number_text.h"
#include "seams.h"
#include "segmented_button.h"
#include "blocker_label.h"
#include "win_main.h"
#include "window_placement.h"

namespace {

WinNbresPremiers* theWindow = nullptr;

const QString plainMask = QString::fromLatin1(platform::kPlainMask.data(), platform::kPlainMask.size());
const QString groupedMask = QString::fromLatin1(platform::kGroupedMask.data(), platform::kGroupedMask.size());

} // namespace

WinNbresPremiers* WinNbresPremiers::instance()
{
    if (theWindow == nullptr) {
        auto* window = new WinNbresPremiers();
        window->Event_Opening();
    }
    return theWindow;
}

WinNbresPremiers* WinNbresPremiers::openInstance()
{
    return theWindow;
}

void WinNbresPremiers::registerWithApp()
{
    App* app = App::instance();
    QObject::connect(app, &App::primeListWindowRequested, app, [] { instance(); });
}

WinNbresPremiers::WinNbresPremiers()
{
    theWindow = this;
    // Registered from the start, so that App finds it while it opens.
    App::instance()->registerWindow(this);
    Layout();
    CreateControls();
}

WinNbresPremiers::~WinNbresPremiers()
{
    forget();
}

// A closed window waits for its deletion: the next reference makes a new one.
void WinNbresPremiers::forget()
{
    if (theWindow == this)
        theWindow = nullptr;
    if (App* app = App::instance())
        app->unregisterWindow(this);
}

void WinNbresPremiers::setControlsFree(bool free)
{
    for (QWidget* control : std::initializer_list<QWidget*>{PushButtonCalcPrems, EditFieldFin, EditFieldAffDu,
                                                            EditFieldAffAu, TxtAreaListeNbres1ers,
                                                            EditFieldNbNbresLigne, PushButtonFichier})
        control->setEnabled(free);
}

QLabel* WinNbresPremiers::LabBlockUI(int index) const
{
    return UiBlockerLabel::member(this, index);
}

void WinNbresPremiers::Layout()
{
    // Discarded once closed: the next reference makes a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
}

void WinNbresPremiers::CreateControls()
{
    setupUi(this);
    setWindowTitle(Localisation::WinNbresTitre());

    for (FormattedField* field : {EditFieldFin, EditFieldAffDu, EditFieldAffAu, EditFieldNbNbresLigne}) {
        FormColours::paintWhiteField(field);
        field->installEventFilter(this);
    }
    FormColours::paintWhiteField(TxtAreaListeNbres1ers);
    for (QLabel* label : {StaticTextNbNbre1ers, StaticTextAffDu, StaticTextAffAu, StaticTextEme}) {
        FormColours::paintBlackText(label);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }

    EditFieldFin->setMask(QStringLiteral("999999999999"));
    EditFieldAffDu->setMask(QStringLiteral("999999999"));
    EditFieldAffAu->setMask(QStringLiteral("999999999"));
    EditFieldAffAu->setToolTip(Localisation::EditFieldAffAu_HT());
    EditFieldNbNbresLigne->setMask(QStringLiteral("999"));
    EditFieldNbNbresLigne->setFormat(QStringLiteral("###"));
    EditFieldNbNbresLigne->setToolTip(Localisation::EdFieldNbNbresLigne_HT());
    alignListColumns();
    PushButtonCalcPrems->setText(Localisation::Btn_CalcPrems());
    PushButtonFichier->setText(Localisation::Btn_ChoixFich());
    StaticTextAffDu->setText(Localisation::StTextAffDu());
    StaticTextAffAu->setText(Localisation::StTextAffAu());
    StaticTextEme->setText(Localisation::StTextEme());
    UiBlockerLabel::attach(this);

    connect(PushButtonCalcPrems, &QPushButton::clicked, this, &WinNbresPremiers::PushButtonCalcPrems_Pressed);
    connect(PushButtonFichier, &QPushButton::clicked, this, &WinNbresPremiers::PushButtonFichier_Pressed);
    connect(&App::instance()->Calculation(), &calculation::CalculationService::handedOver, this,
            &WinNbresPremiers::Calculation_HandedOver);
}

// Each prime follows a tab; the six tabs of a line are right-aligned stops
// spread over the area's width, so the primes stand in six columns whatever
// their number of digits (as long as six of them fit on a line).
void WinNbresPremiers::alignListColumns()
{
    QPlainTextEdit* area = TxtAreaListeNbres1ers;
    QFont font = area->font();
    font.setPixelSize(12);   // the form's sizes are in logical pixels
    area->setFont(font);
    const int scrollBar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    const qreal usable = area->width() - scrollBar - 2 * area->frameWidth()
                         - 2 * area->document()->documentMargin() - 4;
    QList<QTextOption::Tab> stops;
    for (int column = 1; column <= 6; ++column)
        stops.append(QTextOption::Tab(usable * column / 6, QTextOption::RightTab));
    QTextOption option = area->document()->defaultTextOption();
    option.setTabs(stops);
    area->document()->setDefaultTextOption(option);
}

void WinNbresPremiers::resizeEvent(QResizeEvent* event)
{
    // The bottom row keeps its distance to the bottom edge and the list takes
    // the rest; the width never changes.
    const int grown = height() - 585;
    TxtAreaListeNbres1ers->resize(TxtAreaListeNbres1ers->width(), 456 + grown);
    EditFieldNbNbresLigne->move(EditFieldNbNbresLigne->x(), 549 + grown);
    PushButtonFichier->move(PushButtonFichier->x(), 550 + grown);
    StaticTextNbNbre1ers->move(StaticTextNbNbre1ers->x(), 550 + grown);
    QWidget::resizeEvent(event);
}

void WinNbresPremiers::setNumberFormat(bool grouped)
{
    const QString format = grouped ? groupedMask : plainMask;
    for (FormattedField* field : {EditFieldFin, EditFieldAffDu, EditFieldAffAu})
        field->setFormat(format);
    for (FormattedField* field : {EditFieldFin, EditFieldAffDu, EditFieldAffAu})
        field->setText(field->text().remove(QLatin1Char(' ')));
}

void WinNbresPremiers::Event_Opening()
{
    App* app = App::instance();
    WinMain* main = WinMain::instance();

    Fncts::DecPosCtrl(this);
    labelFileButton();

    app->WinNBP = WindowPlacement::place(app->WinNBP, Seams::screen().displayGeometry().size(), width(),
                                         minimumSize());
    setGeometry(app->WinNBP[0], app->WinNBP[1], app->WinNBP[2], app->WinNBP[3]);

    if (!main->SegButtListNb1ers->isSegmentSelected(0))
        main->SegButtListNb1ers->setSegmentSelected(0, true);
    Ind_DerPrem = 0;
    EditFieldNbNbresLigne->setText(QString::number(main->NbreNbPparLigne));
    EditFieldAffDu->setText(QStringLiteral("1"));
    EditFieldAffAu->setText(QStringLiteral("2000"));
    const QString format = main->CheckBoxFormatAuto->isChecked() ? groupedMask : plainMask;
    EditFieldAffDu->setFormat(format);
    EditFieldAffAu->setFormat(format);
    ProgressWheel2->setVisible(true);
    show();
    FaireListe(true, true);
    EditFieldFin->selectAll();
    EditFieldFin->setFocus(Qt::OtherFocusReason);
    EditFieldFin->setFormat(format);
    ProgressWheel2->setVisible(false);
}

bool WinNbresPremiers::Event_CancelClosing(bool appQuitting)
{
    WinMain* main = WinMain::instance();
    App* app = App::instance();
    if (main->CalculEnCours) {
        main->AskStopAndQuit();
        return true;
    }
    if (!appQuitting) {
        if (!Fncts::DrapMenu) {
            Fncts::BeepNbT(1);
            return true;
        }
    } else if (!app->DrapOkQuit) {
        // The application's quit goes through the main window's closing check.
        main->TimerQuit->start();
        return true;
    }
    allowedClose();
    return false;
}

void WinNbresPremiers::allowedClose()
{
    WinMain* main = WinMain::instance();
    if (main->SegButtListNb1ers->isSegmentSelected(0))
        main->SegButtListNb1ers->setSegmentSelected(0, false);
    if (isMinimized())
        showNormal();
    const QRect place = geometry();
    App::instance()->WinNBP = {static_cast<qint16>(place.x()), static_cast<qint16>(place.y()),
                               static_cast<qint16>(place.width()), static_cast<qint16>(place.height())};
    DefNbreNbPparLigne();
    Fncts::WAcrashWinClose(this);
    forget();
}

void WinNbresPremiers::closeEvent(QCloseEvent* event)
{
    event->setAccepted(!Event_CancelClosing(App::instance()->quitting));
}

bool WinNbresPremiers::Event_KeyDown(int key)
{
    WinMain* main = WinMain::instance();
    if (key == Qt::Key_Escape && !Fncts::ArretUrg && main->CalculEnCours) {
        Fncts::ArretUrg = main->CalculEnCours;
        Fncts::PlayT(App::instance()->Zoum(), true);
    }
    return key != Qt::Key_Tab && key != Qt::Key_Backtab;
}

void WinNbresPremiers::keyPressEvent(QKeyEvent* event)
{
    if (!Event_KeyDown(event->key()))
        QWidget::keyPressEvent(event);
}

bool WinNbresPremiers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == EditFieldFin)
            return EditFieldFin_KeyDown(key);
        if (watched == EditFieldAffDu)
            return EditFieldAffDu_KeyDown(key);
        if (watched == EditFieldAffAu)
            return EditFieldAffAu_KeyDown(key);
    }
    return QWidget::eventFilter(watched, event);
}

bool WinNbresPremiers::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activated();
    return QWidget::event(event);
}

void WinNbresPremiers::Event_Activated()
{
    Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}
