/*
 * Fills the form once in the constructor, then runs as a modal dialog until one of its buttons
 * lets it go. The constructor ends by arming the close guard; FermeFentr releases it and calls
 * done, which consults the guard before it closes anything. The link labels and the logo have no
 * click signal of their own, so an event filter turns a left press and release into a click: the
 * press sets a flag for the control, and the release hands that flag to releaseOnLink. Both
 * donation buttons set DejaDonne in the application object before closing.
 */
#include "win_infos.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>

#include "app.h"
#include "bevel_button.h"
#include "canvas.h"
#include "display_text.h"
#include "fncts_open.h"
#include "fncts_text.h"
#include "info_links.h"
#include "localisation.h"
#include "maker_links.h"
#include "blocker_label.h"
#include "ui_win_infos.h"

namespace {


// The libraries the program is built on, with their licences; always in English.
const char* const thirdPartyNotice =
    "\n \n"
    "This program uses the following libraries:\n"
    "Qt, under the GNU Lesser General Public License version 3 (LGPL v3);\n"
    "libprimesieve, under its BSD licence;\n"
    "OpenSSL, through Qt Network, under the Apache License 2.0.";

const QColor black(0x00, 0x00, 0x00);
const QColor linkBlue(0x00, 0x00, 0xFF);
const QColor white(0xFF, 0xFF, 0xFF);
const QColor donationFace(0xFF, 0xE8, 0xB8);

// Font sizes are in the form's own units, the logical pixels of its geometry,
// so a text keeps fitting the control that the form gives it.
void setFormFont(QWidget* control, int size, bool bold = false, bool underline = false)
{
    QFont font = control->font();
    // A size of zero or less keeps the size the control already has.
    if (size > 0)
        font.setPixelSize(size);
    font.setBold(bold);
    font.setUnderline(underline);
    control->setFont(font);
}

void setTextColour(QWidget* control, const QColor& colour, QPalette::ColorRole role = QPalette::WindowText)
{
    QPalette colours = control->palette();
    // Set in all three groups, so that the colour stays the same when the window loses activation
    // or the control is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, role, colour);
    control->setPalette(colours);
}

// The platform offers no appearance query here: a window drawn lighter than
// its text is the dark appearance.
bool isDarkAppearance(const QPalette& colours)
{
    // A window of lightness 50 with text of lightness 220 counts as dark; equal values count as
    // light.
    return colours.color(QPalette::Window).lightness() < colours.color(QPalette::WindowText).lightness();
}

void drawPicture(QPainter& g, const Picture* picture, qreal devicePixelRatio)
{
    // A missing picture leaves the canvas undrawn.
    if (picture != nullptr)
        g.drawPixmap(QPoint(0, 0), picture->pixmapFor(devicePixelRatio));
}

// A picture of the button's face less one point each side, in the donation colour.
void setDonationIcon(BevelButton* button)
{
    QPixmap face(button->width() - 2, button->height() - 2);
    face.fill(donationFace);
    // BevelButton centres the picture: on a button of 100 by 20 the face of 98 by 18 would start
    // at (1, 1), and this offset moves it to (0, 1).
    button->setIconDelta(-1, 0);
    button->setIcon(face);
}

} // namespace

WinInfos::WinInfos(App& app) : app_(app), ui_(std::make_unique<Ui::WinInfos>())
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Movable modal, fixed size, no button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Has to follow setupUi, which gives the window the size that is frozen here.
    setFixedSize(size());
    setWindowTitle(Localisation::Menu_AppleApropos());

    setFormFont(ui_->StaticTextVersion, 10, true);
    setTextColour(ui_->StaticTextVersion, black);
    setFormFont(ui_->StTextCopRight, 10);
    setTextColour(ui_->StTextCopRight, black);
    setFormFont(ui_->TexteInfo, 11);
    setTextColour(ui_->TexteInfo, black, QPalette::Text);
    setTextColour(ui_->TexteInfo, white, QPalette::Base);
    ui_->BoutonOk->setText(Localisation::Btn_Ok());
    setFormFont(ui_->StaticTextNomProg, 16, true);
    setTextColour(ui_->StaticTextNomProg, black);
    for (QLabel* link : {ui_->Web2, ui_->Web1, ui_->Email2, ui_->Email1}) {
        setFormFont(link, 10, false, true);
        setTextColour(link, linkBlue);
        // Plain text keeps QLabel from reading markup into an address; the same text is read back
        // on release to build the link.
        link->setTextFormat(Qt::PlainText);
    }
    ui_->Web2->setText(MakerLinks::webSite());
    ui_->Web1->setText(MakerLinks::secondWebSite());
    ui_->Email2->setText(MakerLinks::mailAddress());
    ui_->Email1->setText(MakerLinks::secondMailAddress());
    ui_->BevButtDon->setText(Localisation::Btn_FaireDon());
    ui_->BevButtDejDon->setText(Localisation::Btn_DejDon());
    for (BevelButton* button : {ui_->BevButtDon, ui_->BevButtDejDon}) {
        setFormFont(button, 10);
        setTextColour(button, black, QPalette::ButtonText);
    }
    UiBlockerLabel::attach(this);

    connect(ui_->BoutonOk, &QPushButton::clicked, this, &WinInfos::BoutonOk_Pressed);
    connect(ui_->BevButtDon, &QPushButton::clicked, this, &WinInfos::BevButtDon_Pressed);
    connect(ui_->BevButtDejDon, &QPushButton::clicked, this, &WinInfos::BevButtDejDon_Pressed);
    // Both canvases lend a painter that lives only during the signal, so their slots must draw at
    // once and not keep the reference.
    connect(ui_->CanvDevLogo, &Canvas::Paint, this, &WinInfos::CanvDevLogo_Paint);
    connect(ui_->CanvIcon, &Canvas::Paint, this, &WinInfos::CanvIcon_Paint);
    // The donation button is in the list only for its hand cursor; its click still comes through
    // the clicked signal above.
    for (QWidget* control : {static_cast<QWidget*>(ui_->Web2), static_cast<QWidget*>(ui_->Web1),
                             static_cast<QWidget*>(ui_->Email2), static_cast<QWidget*>(ui_->Email1),
                             static_cast<QWidget*>(ui_->BevButtDon), static_cast<QWidget*>(ui_->CanvDevLogo)})
        control->installEventFilter(this);
    // Comes last, as it fills the controls and sizes the donation faces from the buttons'
    // geometry.
    Event_Opening();
}

WinInfos::~WinInfos() = default;

void WinInfos::ShowModal()
{
    // exec() takes over WA_DeleteOnClose and deletes the window when its loop ends, so the window
    // must have been made with new and must not be touched after this call.
    exec();
}

void WinInfos::ShowDonationAppeal()
{
    const QString caption = Localisation::Btn_FaireDon();
    ui_->TexteInfo->setPlainText(displayText(caption + QStringLiteral("\n\n") + Localisation::Infos_Text_Don()));

    QTextCursor cursor(ui_->TexteInfo->document());
    cursor.setPosition(0);
    // Selects the caption by its length, from position 0 up to caption.size(). This relies on
    // displayText leaving the caption's length unchanged; otherwise the styling would stop short
    // or run into the next lines.
    cursor.setPosition(static_cast<int>(caption.size()), QTextCursor::KeepAnchor);
    QTextCharFormat firstLine;
    firstLine.setFontWeight(QFont::Bold);
    firstLine.setFontUnderline(true);
    // The constructor gave this control a font in pixels, so pixelSize() is usable here: 11
    // becomes 13.
    firstLine.setProperty(QTextFormat::FontPixelSize, ui_->TexteInfo->font().pixelSize() + 2);
    cursor.mergeCharFormat(firstLine);
    // Drops the selection before the cursor is handed over, so that the first line does not appear
    // highlighted and the text starts at its top.
    cursor.setPosition(0);
    ui_->TexteInfo->setTextCursor(cursor);

    ui_->BevButtDejDon->setVisible(true);
    ShowModal();
}


QLabel* WinInfos::LabBlockUI(int index) const
{
    return UiBlockerLabel::member(this, index);
}

QString WinInfos::MailSubject()
{
    return QStringLiteral("A propos de Zorvane v.") + App::ShortVersion() + QStringLiteral(" ") + Fncts::TypeCompil()
           + QStringLiteral(" - ") + Fncts::BuildStamp();
}

void WinInfos::Event_Opening()
{
    Fncts::DecPosCtrl(this);
    // From here on a close is refused until FermeFentr releases the guard.
    guard_.open();
    ui_->StTextCopRight->setText(App::LongVersion() + Localisation::Infos_StTextCopRight());
    ui_->StaticTextVersion->setText(QStringLiteral("v.") + App::ShortVersion());
    ui_->StaticTextVersion->setToolTip(Fncts::TypeCompil() + QStringLiteral(" - ") + Fncts::BuildStamp());
    ui_->TexteInfo->setPlainText(displayText(Localisation::Infos_Texte() + QString::fromUtf8(thirdPartyNotice)));
    OnWeb1 = OnWeb2 = OnEmail1 = OnEmail2 = OnDevLogo = false;
    setDonationIcon(ui_->BevButtDon);
    setDonationIcon(ui_->BevButtDejDon);
}

bool WinInfos::Event_CancelClosing(bool /*appQuitting*/)
{
    return guard_.cancelClosing(this);
}

void WinInfos::Event_Activated()
{
    Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}

void WinInfos::FermeFentr()
{
    // The release must come before done(): with the guard still armed, done() would beep and
    // return, leaving the window open.
    guard_.release();
    done(QDialog::Accepted);
}

// Every road that closes the window (its buttons, Escape, the title bar, the
// application quitting) ends here, so none passes the guard unasked.
void WinInfos::done(int result)
{
    // A refusal returns before QDialog::done, so exec() keeps running and no result is set. Escape
    // comes this way too, through QDialog::reject, and only beeps while the guard is armed.
    if (Event_CancelClosing(false))
        return;
    QDialog::done(result);
}

bool WinInfos::event(QEvent* event)
{
    // Only observed: the event still goes on to QDialog, which needs it for its own handling.
    if (event->type() == QEvent::WindowActivate)
        Event_Activated();
    return QDialog::event(event);
}

bool WinInfos::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (control == nullptr)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        Web2_MouseEnter(control);
        break;
    case QEvent::Leave:
        Web2_MouseExit(control);
        break;
    case QEvent::MouseButtonPress: {
        // Other mouse buttons leave the switch and reach the control untouched.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        bool claimed = false;
        if (control == ui_->Web2)
            claimed = Web2_MouseDown();
        else if (control == ui_->Web1)
            claimed = Web1_MouseDown();
        else if (control == ui_->Email2)
            claimed = Email2_MouseDown();
        else if (control == ui_->Email1)
            claimed = Email1_MouseDown();
        else if (control == ui_->CanvDevLogo)
            claimed = CanvDevLogo_MouseDown();
        // True swallows the press on a link or the logo. For the donation button it stays false,
        // so that QPushButton sees the press and can later emit clicked.
        return claimed;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // After a press Qt sends the release to the same control even when the pointer has left
        // it, so this position, relative to the control, can lie outside its bounds.
        const QPointF at = mouse->position();
        if (control == ui_->Web2)
            Web2_MouseUp(at);
        else if (control == ui_->Web1)
            Web1_MouseUp(at);
        else if (control == ui_->Email2)
            Email2_MouseUp(at);
        else if (control == ui_->Email1)
            Email1_MouseUp(at);
        else if (control == ui_->CanvDevLogo)
            CanvDevLogo_MouseUp(at);
        else
            break;
        // Reached for the links and the logo only; the donation button's release has left the
        // switch and goes on to the button.
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void WinInfos::BoutonOk_Pressed()
{
    FermeFentr();
}

void WinInfos::Web2_MouseEnter(QWidget* control)
{
    // A disabled control keeps its cursor, as a hand would promise a click that does nothing.
    if (control->isEnabled())
        control->setCursor(Qt::PointingHandCursor);
}

void WinInfos::Web2_MouseExit(QWidget* control)
{
    control->setCursor(Qt::ArrowCursor);
}

bool WinInfos::Web2_MouseDown()
{
    OnWeb2 = true;
    return true;
}

void WinInfos::Web2_MouseUp(const QPointF& at)
{
    // The link is built from the text on show; if that is no valid https address, the empty link
    // makes the release open nothing.
    releaseOnLink(ui_->Web2, OnWeb2, at, InfoLinks::httpsLink(ui_->Web2->text()));
}

bool WinInfos::Web1_MouseDown()
{
    OnWeb1 = true;
    return true;
}

void WinInfos::Web1_MouseUp(const QPointF& at)
{
    releaseOnLink(ui_->Web1, OnWeb1, at, InfoLinks::httpsLink(ui_->Web1->text()));
}

bool WinInfos::Email2_MouseDown()
{
    OnEmail2 = true;
    return true;
}

void WinInfos::Email2_MouseUp(const QPointF& at)
{
    // The address is the label's own text, and the subject is put together at each release.
    releaseOnLink(ui_->Email2, OnEmail2, at, InfoLinks::mailLink(ui_->Email2->text(), MailSubject()));
}

bool WinInfos::Email1_MouseDown()
{
    OnEmail1 = true;
    return true;
}

void WinInfos::Email1_MouseUp(const QPointF& at)
{
    releaseOnLink(ui_->Email1, OnEmail1, at, InfoLinks::mailLink(ui_->Email1->text(), MailSubject()));
}

bool WinInfos::CanvDevLogo_MouseDown()
{
    OnDevLogo = true;
    return true;
}

void WinInfos::CanvDevLogo_MouseUp(const QPointF& at)
{
    // The logo has no text to read, so its address comes straight from MakerLinks.
    releaseOnLink(ui_->CanvDevLogo, OnDevLogo, at, InfoLinks::httpsLink(MakerLinks::devToolSite()));
}

void WinInfos::releaseOnLink(QWidget* control, bool& pressFlag, const QPointF& at, const QUrl& link)
{
    // A release without a press on this control, such as one that follows a press taken elsewhere,
    // is ignored.
    if (!pressFlag)
        return;
    // Cleared before the position is tested, so one press serves one release at most, even if that
    // release falls outside.
    pressFlag = false;
    control->setCursor(Qt::ArrowCursor);
    // On a control 100 wide, x = 0 and x = 100 are inside, while x = -1 and x = 100.5 are outside
    // and cancel the click.
    const bool inside = at.x() >= 0 && at.x() <= control->width() && at.y() >= 0 && at.y() <= control->height();
    if (inside && !link.isEmpty())
        Fncts::OpenUrl(link);
}

void WinInfos::BevButtDon_Pressed()
{
    ui_->BevButtDon->setCursor(Qt::ArrowCursor);
    // Set before the page is opened, so the flag does not depend on what becomes of OpenUrl.
    app_.DejaDonne = true;
    Fncts::OpenUrl(MakerLinks::donationPage());
    FermeFentr();
}

void WinInfos::BevButtDejDon_Pressed()
{
    app_.DejaDonne = true;
    FermeFentr();
}

void WinInfos::CanvDevLogo_Paint(QPainter& g)
{
    App* app = &app_;
    // Asked at each paint, so after a change of palette the next paint picks the matching logo.
    const bool dark = isDarkAppearance(ui_->CanvDevLogo->palette());
    drawPicture(g, dark ? app->Brenvik_Logo_Dm() : app->Brenvik_Logo_Lm(), ui_->CanvDevLogo->devicePixelRatioF());
}

void WinInfos::CanvIcon_Paint(QPainter& g)
{
    drawPicture(g, app_.IconApp_128(), ui_->CanvIcon->devicePixelRatioF());
}
