// The window's form and its life: opening, closing
// check, keys and activation.
#include "win_nbres_premiers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <algorithm>

#include "app.h"
#include "calculation_service.h"
#include "fncts.h"
#include "form_colours.h"
#include "localisation.h"
#include "number_text.h"
#include "seams.h"
#include "segmented_button.h"
#include "blocker_label.h"
#include "ui_win_nbres_premiers.h"
#include "window_placement.h"

namespace {

const QString plainMask = QString::fromLatin1(platform::kPlainMask.data(), platform::kPlainMask.size());
const QString groupedMask = QString::fromLatin1(platform::kGroupedMask.data(), platform::kGroupedMask.size());

} // namespace

// The window owns itself: WA_DeleteOnClose has Qt delete it after an accepted close, so a caller
// must not delete it or use the pointer after that. The opening runs once the constructor has made
// the widgets that it fills.
WinNbresPremiers* WinNbresPremiers::open(App& app, calculation::CalculationService& calculation)
{
    auto* window = new WinNbresPremiers(app, calculation);
    window->Event_Opening();
    return window;
}

WinNbresPremiers::WinNbresPremiers(App& app, calculation::CalculationService& calculation)
    : app_(app), calculation_(calculation), ui_(std::make_unique<Ui::WinNbresPremiersForm>())
{
    // Registered from the start, so that App finds it while it opens.
    app_.registerWindow(this);
    Layout();
    CreateControls();
}

WinNbresPremiers::~WinNbresPremiers()
{
    forget();
}

// A closed window waits for its deletion: the next opening makes a new one.
void WinNbresPremiers::forget()
{
    // Reached twice on a normal close, first from allowedClose() and again from the destructor,
    // when the next window may already be registered. unregisterWindow() must therefore cope with
    // a window it no longer holds.
    app_.unregisterWindow(this);
}

MainWindow& WinNbresPremiers::mainWindow() const
{
    MainWindow* main = app_.mainWindow();
    Q_ASSERT_X(main != nullptr, "WinNbresPremiers", "the main window lives for the whole run");
    return *main;
}

void WinNbresPremiers::setControlsFree(bool free)
{
    // The list type is spelled out because the pointers have different widget classes, from which
    // no common type can be deduced. Only these controls are switched; the window itself stays
    // enabled and can still be moved or closed.
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->PushButtonCalcPrems, ui_->EditFieldFin, ui_->EditFieldAffDu,
                                                            ui_->EditFieldAffAu, ui_->TxtAreaListeNbres1ers,
                                                            ui_->EditFieldNbNbresLigne, ui_->PushButtonFichier})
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
    // CustomizeWindowHint turns off the default title bar hints, so each wanted button has to be
    // named here.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
}

void WinNbresPremiers::CreateControls()
{
    ui_->setupUi(this);
    setWindowTitle(Localisation::WinNbresTitre());

    // The filter lets eventFilter() see a field's keys before the field does.
    // EditFieldNbNbresLigne has it too, but no key handler there, so its keys go straight on.
    for (FormattedField* field : {ui_->EditFieldFin, ui_->EditFieldAffDu, ui_->EditFieldAffAu, ui_->EditFieldNbNbresLigne}) {
        FormColours::paintWhiteField(field);
        field->installEventFilter(this);
    }
    FormColours::paintWhiteField(ui_->TxtAreaListeNbres1ers);
    for (QLabel* label : {ui_->StaticTextNbNbre1ers, ui_->StaticTextAffDu, ui_->StaticTextAffAu, ui_->StaticTextEme}) {
        FormColours::paintBlackText(label);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }

    ui_->EditFieldFin->setMask(QStringLiteral("999999999999"));
    ui_->EditFieldAffDu->setMask(QStringLiteral("999999999"));
    ui_->EditFieldAffAu->setMask(QStringLiteral("999999999"));
    ui_->EditFieldAffAu->setToolTip(Localisation::EditFieldAffAu_HT());
    ui_->EditFieldNbNbresLigne->setMask(QStringLiteral("999"));
    ui_->EditFieldNbNbresLigne->setFormat(QStringLiteral("###"));
    ui_->EditFieldNbNbresLigne->setToolTip(Localisation::EdFieldNbNbresLigne_HT());
    QFont listFont = ui_->TxtAreaListeNbres1ers->font();
    listFont.setPixelSize(12);   // the form's sizes are in logical pixels
    ui_->TxtAreaListeNbres1ers->setFont(listFont);
    ui_->PushButtonCalcPrems->setText(Localisation::Btn_CalcPrems());
    ui_->PushButtonFichier->setText(Localisation::Btn_ChoixFich());
    ui_->StaticTextAffDu->setText(Localisation::StTextAffDu());
    ui_->StaticTextAffAu->setText(Localisation::StTextAffAu());
    ui_->StaticTextEme->setText(Localisation::StTextEme());
    UiBlockerLabel::attach(this);

    connect(ui_->PushButtonCalcPrems, &QPushButton::clicked, this, &WinNbresPremiers::PushButtonCalcPrems_Pressed);
    connect(ui_->PushButtonFichier, &QPushButton::clicked, this, &WinNbresPremiers::PushButtonFichier_Pressed);
    // The signal can also report jobs that this window did not start; Calculation_HandedOver()
    // compares the ticket with calcTicket_ and ignores those. Qt drops the connection when the
    // window is deleted.
    connect(&calculation_, &calculation::CalculationService::handedOver, this,
            &WinNbresPremiers::Calculation_HandedOver);
}

// Each prime follows a tab; the six tabs of a line are right-aligned stops,
// so the primes stand in six columns. They share the area's width as long as
// each column still holds the widest prime shown and one digit more, which
// keeps neighbours apart. Longer primes widen the columns, and the first one
// then holds just the widest prime (the area's margin parts it from the edge),
// so that nine digits still fit; beyond that, the area, which never wraps a
// line, scrolls sideways.
void WinNbresPremiers::alignListColumns(int digits)
{
    QPlainTextEdit* area = ui_->TxtAreaListeNbres1ers;
    const QFontMetricsF metrics(area->font());
    // Measures all ten digits and keeps the widest, so that a font with digits of unequal width
    // cannot make a prime wider than reckoned.
    qreal digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    const qreal widest = digits * digit;
    const int scrollBar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    const qreal usable = area->width() - scrollBar - 2 * area->frameWidth()
                         - 2 * area->document()->documentMargin() - 4;
    // With 600 usable pixels and digits 7 wide, five-digit primes give widest 35 and column 100,
    // so the stops stand at 100, 200 up to 600. With digits 11 wide, nine-digit primes give widest
    // 99, column 110 and end 649: the first stop is at 99, just the widest prime, and the last at
    // 649, past the usable width.
    const qreal column = std::max(usable / 6, widest + digit);
    const qreal end = std::max(usable, widest + 5 * column);
    QList<QTextOption::Tab> stops;
    for (int place = 1; place <= 6; ++place)
        stops.append(QTextOption::Tab(end - (6 - place) * column, QTextOption::RightTab));
    QTextOption option = area->document()->defaultTextOption();
    if (option.tabs() == stops)
        return;   // a new option lays the whole list out again
    option.setTabs(stops);
    area->document()->setDefaultTextOption(option);
}

void WinNbresPremiers::resizeEvent(QResizeEvent* event)
{
    // The bottom row keeps its distance to the bottom edge and the list takes
    // the rest; the width never changes.
    const int grown = height() - 585;
    // Positions come from the form's height of 585 and not from the previous size, so repeated
    // resizing cannot add up errors. At a height of 685, grown is 100: the list becomes 556 high
    // and the bottom row moves to 649 and 650.
    ui_->TxtAreaListeNbres1ers->resize(ui_->TxtAreaListeNbres1ers->width(), 456 + grown);
    ui_->EditFieldNbNbresLigne->move(ui_->EditFieldNbNbresLigne->x(), 549 + grown);
    ui_->PushButtonFichier->move(ui_->PushButtonFichier->x(), 550 + grown);
    ui_->StaticTextNbNbre1ers->move(ui_->StaticTextNbNbre1ers->x(), 550 + grown);
    QWidget::resizeEvent(event);
}

void WinNbresPremiers::setNumberFormat(bool grouped)
{
    const QString format = grouped ? groupedMask : plainMask;
    for (FormattedField* field : {ui_->EditFieldFin, ui_->EditFieldAffDu, ui_->EditFieldAffAu})
        field->setFormat(format);
    // The texts are set again only after the fields have their new format, and without blanks, so
    // that separators left by the former format do not stay in the number.
    for (FormattedField* field : {ui_->EditFieldFin, ui_->EditFieldAffDu, ui_->EditFieldAffAu})
        field->setText(Fncts::withoutBlanks(field->text()));
}

void WinNbresPremiers::Event_Opening()
{
    App* app = &app_;
    MainWindow& main = mainWindow();

    Fncts::DecPosCtrl(this);
    labelFileButton();

    // The corrected place is written back, so WinNBP holds the rectangle really used even when the
    // saved one did not fit.
    app->WinNBP = WindowPlacement::place(app->WinNBP, Seams::screen().displayGeometry().size(), width(),
                                         minimumSize());
    setGeometry(app->WinNBP[0], app->WinNBP[1], app->WinNBP[2], app->WinNBP[3]);

    main.setListSegmentSelected(true);
    Ind_DerPrem = 0;
    ui_->EditFieldNbNbresLigne->setText(QString::number(app_.NbreNbPparLigne));
    ui_->EditFieldAffDu->setText(QStringLiteral("1"));
    ui_->EditFieldAffAu->setText(QStringLiteral("2000"));
    const QString format = main.formatAuto() ? groupedMask : plainMask;
    ui_->EditFieldAffDu->setFormat(format);
    ui_->EditFieldAffAu->setFormat(format);
    ui_->ProgressWheel2->setVisible(true);
    show();
    // Reads the range from the two fields, so it must come after 1 and 2000 are set. Force matters
    // for a list of one prime: its last index, 0, equals Ind_DerPrem, and without force nothing
    // would be shown.
    FaireListe(true, true);
    // Has to follow FaireListe(), which puts the last prime in this field; selected, it is
    // replaced by the first bound typed.
    ui_->EditFieldFin->selectAll();
    ui_->EditFieldFin->setFocus(Qt::OtherFocusReason);
    ui_->EditFieldFin->setFormat(format);
    ui_->ProgressWheel2->setVisible(false);
}

bool WinNbresPremiers::Event_CancelClosing(bool appQuitting)
{
    App* app = &app_;
    // A running calculation is tested first and holds back both kinds of close, leaving the
    // decision to the main window's question. After that, a close by the user is refused with a
    // beep while DrapMenu is false, whereas a quit of the program looks only at DrapOkQuit.
    if (calculation_.CalculEnCours()) {
        mainWindow().AskStopAndQuit();
        return true;
    }
    if (!appQuitting) {
        if (!Fncts::DrapMenu) {
            Fncts::BeepNbT(1);
            return true;
        }
    } else if (!app->DrapOkQuit) {
        // The application's quit goes through the main window's closing check.
        mainWindow().startQuitTimer();
        return true;
    }
    allowedClose();
    return false;
}

void WinNbresPremiers::allowedClose()
{
    mainWindow().setListSegmentSelected(false);
    // Restored first, so that the place read below is that of the normal window and not of a
    // minimised one.
    if (isMinimized())
        showNormal();
    const QRect place = geometry();
    app_.WinNBP = {static_cast<qint16>(place.x()), static_cast<qint16>(place.y()),
                               static_cast<qint16>(place.width()), static_cast<qint16>(place.height())};
    // Takes over the primes per line while the field still exists. A typed 0 becomes 10 and brings
    // up a message before the close goes on.
    DefNbreNbPparLigne();
    Fncts::WAcrashWinClose(this);
    forget();
}

void WinNbresPremiers::closeEvent(QCloseEvent* event)
{
    // Event_CancelClosing() answers true to refuse, hence the negation. An ignored event leaves
    // the window open; an accepted one leads to its deletion.
    event->setAccepted(!Event_CancelClosing(app_.quitting));
}

bool WinNbresPremiers::Event_KeyDown(int key)
{
    // Only the first Escape counts, since ArretUrg then stays true until the next calculation
    // clears it. The flag is also read at the end: ButtCalcPremsFin() then puts the last prime
    // found in the bound field and does not rebuild the list.
    if (key == Qt::Key_Escape && !Fncts::ArretUrg && calculation_.CalculEnCours()) {
        Fncts::ArretUrg = calculation_.CalculEnCours();
        Fncts::PlayT(app_.Zoum(), true);
    }
    // Every key except Tab and Backtab counts as handled, so keyPressEvent() passes just these two
    // on to QWidget.
    return key != Qt::Key_Tab && key != Qt::Key_Backtab;
}

void WinNbresPremiers::keyPressEvent(QKeyEvent* event)
{
    if (!Event_KeyDown(event->key()))
        QWidget::keyPressEvent(event);
}

bool WinNbresPremiers::eventFilter(QObject* watched, QEvent* event)
{
    // True consumes the key, which the three handlers return for Return and Enter alone. Other
    // keys go on to the field, and those it ignores travel up to keyPressEvent(), which is how
    // Escape can arrive there.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == ui_->EditFieldFin)
            return EditFieldFin_KeyDown(key);
        if (watched == ui_->EditFieldAffDu)
            return EditFieldAffDu_KeyDown(key);
        if (watched == ui_->EditFieldAffAu)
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
