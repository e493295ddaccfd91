// The information window: its form and opening, the links' press and release,
// the donation buttons, OK and Return as the ways out (tst_close_roads refuses
// the others), the donation appeal's styling and the logo of the current appearance.
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <memory>

#include "bevel_button.h"
#include "canvas.h"
#include "fncts_text.h"
#include "info_links.h"
#include "localisation.h"
#include "maker_links.h"
#include "win_infos.h"
#include "windows_fixture.h"
#include "window_controls.h"

using TestSupport::infosForm;

using WindowsTests::WindowsFixture;

// Tests that need a shown window use openWindow(), while those that follow a window to its close
// run it modally and act from the fixture's onShown hook.
class TstWinInfos : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placesEveryControl_data();
    void placesEveryControl();
    void openingWritesVersionCopyrightTextAndIcons();
    void releaseOpensOnlyInsideThePressedLink_data();
    void releaseOpensOnlyInsideThePressedLink();
    void eachLinkOpensItsOwnAddress();
    void mailLinkCarriesTheEncodedSubject();
    void whatCannotBeOpenedIsTold_data();
    void whatCannotBeOpenedIsTold();
    void okAndReturnCloseAndRestoreTheBusyFlag_data();
    void okAndReturnCloseAndRestoreTheBusyFlag();
    void donationButtonsRecordTheAnswer_data();
    void donationButtonsRecordTheAnswer();
    void donationAppealStylesItsFirstLine();
    void logoFollowsTheAppearance_data();
    void logoFollowsTheAppearance();

private:
    WinInfos* openWindow();

    std::unique_ptr<WindowsFixture> fixture_;
};

// Qt Test calls this before every test function and every data row, so addresses and beeps
// recorded by one row do not count in the next.
void TstWinInfos::init()
{
    fixture_ = std::make_unique<WindowsFixture>();
}

void TstWinInfos::cleanup()
{
    // A window left open by a failed test goes with its guard.
    delete WindowsFixture::existing<WinInfos>();
    // Released after the window, which was opened through it.
    fixture_.reset();
}

// Gives null when the window does not appear in time. The check is left to the caller, because
// QVERIFY returns without a value and cannot be used in a function that returns a pointer.
WinInfos* TstWinInfos::openWindow()
{
    WinInfos* window = fixture_->open<WinInfos>();
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void TstWinInfos::placesEveryControl_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    // The row name is also the control's object name: placesEveryControl() finds the widget by the
    // current data tag, so a row cannot be renamed just for readability.
    const auto row = [](const char* name, const char* cls, int l, int t, int w, int h, bool visible = true) {
        QTest::newRow(name) << QString::fromLatin1(cls) << QRect(l, t, w, h) << visible;
    };
    row("StaticTextVersion", "QLabel", 310, 151, 100, 16);
    row("StTextCopRight", "QLabel", 20, 179, 390, 16);
    row("TexteInfo", "QTextEdit", 20, 201, 390, 162);
    row("BoutonOk", "QPushButton", 336, 440, 74, 20);
    row("StaticTextNomProg", "QLabel", 111, 139, 208, 36);
    row("Web2", "QLabel", 20, 375, 190, 12);
    // Controls that start hidden are listed too, since their place matters once they are shown.
    row("Web1", "QLabel", 20, 390, 190, 12, false);
    row("Email2", "QLabel", 250, 375, 160, 12);
    row("Email1", "QLabel", 250, 390, 160, 12, false);
    row("BevButtDon", "BevelButton", 302, 411, 108, 20);
    row("BevButtDejDon", "BevelButton", 20, 411, 166, 20, false);
    row("CanvDevLogo", "Canvas", 20, 439, 148, 22);
    row("CanvIcon", "Canvas", 151, 14, 128, 128);
    row("LabBlockUI", "UiBlockerLabel", 0, 0, 16, 16, false);
    row("LabBlockUI1", "UiBlockerLabel", 0, 0, 16, 16, false);
}

void TstWinInfos::placesEveryControl()
{
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    WinInfos* window = openWindow();
    QVERIFY(window);
    const auto* control = window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // The meta-object names the actual class, so a control replaced by a subclass or a plain base
    // class is noticed even though findChild() accepts any QWidget.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    // Geometry is relative to the parent, so the coordinates in the table mean points of the
    // window only for its direct children.
    QCOMPARE(control->parentWidget(), window);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isVisible(), visible);

    // A fixed window with no button in its title bar.
    QCOMPARE(window->size(), QSize(430, 480));
    // Equal limits are what prevent resizing; the size alone would not show it.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(window->windowTitle(), QStringLiteral(u"À propos de Zorvane"));
}

void TstWinInfos::openingWritesVersionCopyrightTextAndIcons()
{
    // Set to true first, so that the false read after opening is known to come from the opening.
    Fncts::DrapMenu = true;
    // The window is opened but not shown here: its texts and icons must be in place before the
    // first display.
    WinInfos* window = fixture_->open<WinInfos>();
    QVERIFY(!Fncts::DrapMenu);   // the interface is busy from the opening on

    QCOMPARE(infosForm(window).StaticTextVersion->text(), QStringLiteral("v.1.5.7"));
    QCOMPARE(infosForm(window).StaticTextVersion->toolTip(), Fncts::TypeCompil() + QStringLiteral(" - ") + Fncts::BuildStamp());
    QCOMPARE(infosForm(window).StTextCopRight->text(), QStringLiteral(u"\u00A9 2024, Pellowin. Tous droits réservés."));
    QCOMPARE(infosForm(window).StaticTextNomProg->text(), QStringLiteral("Zorvane"));
    QCOMPARE(infosForm(window).Web2->text(), MakerLinks::webSite());
    QCOMPARE(infosForm(window).Email2->text(), MakerLinks::mailAddress());

    const QString text = infosForm(window).TexteInfo->toPlainText();
    QVERIFY(text.startsWith(Localisation::Infos_Texte()));
    // The licence names are looked for in what follows the main text, so a mention inside that
    // text cannot satisfy the check.
    const QString notice = text.mid(Localisation::Infos_Texte().size());
    for (const char* part : {"Qt", "LGPL v3", "libprimesieve", "BSD", "OpenSSL", "Apache License 2.0"})
        QVERIFY2(notice.contains(QLatin1String(part)), part);

    // Both donation buttons carry a face of their size less one point each side.
    for (const BevelButton* button : {infosForm(window).BevButtDon, infosForm(window).BevButtDejDon}) {
        const QImage face = button->Icon().toImage();
        // For the 108 by 20 button this is a face of 106 by 18, and for the 166 by 20 one 164 by
        // 18.
        QCOMPARE(face.size(), button->size() - QSize(2, 2));
        // Opposite corners are sampled to show that the colour reaches the edges of the face.
        QCOMPARE(face.pixelColor(0, 0), QColor(0xFF, 0xE8, 0xB8));
        QCOMPARE(face.pixelColor(face.width() - 1, face.height() - 1), QColor(0xFF, 0xE8, 0xB8));
        QCOMPARE(button->IconDeltaX(), -1);
        QCOMPARE(button->IconDeltaY(), 0);
    }
    QCOMPARE(infosForm(window).BevButtDon->text(), QStringLiteral(u"Faire un don…"));
    QCOMPARE(window->LabBlockUI(0)->text(), QStringLiteral(" "));
    QCOMPARE(window->LabBlockUI(1)->text(), QStringLiteral(" "));
    // An index past the two labels gives null, so a caller looping over them can stop there.
    QVERIFY(window->LabBlockUI(2) == nullptr);
}

void TstWinInfos::releaseOpensOnlyInsideThePressedLink_data()
{
    QTest::addColumn<bool>("pressOnLink");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("opens");
    // Web2 is 190 x 12; both far edges count as inside.
    QTest::newRow("inside") << true << QPoint(5, 5) << true;
    // The pixels of a 190-wide label run from 0 to 189, so a plain rect().contains() would refuse
    // x = 190. The limit is inclusive, and 191 is the first column outside.
    QTest::newRow("right edge") << true << QPoint(190, 5) << true;
    QTest::newRow("bottom edge") << true << QPoint(5, 12) << true;
    QTest::newRow("far corner") << true << QPoint(190, 12) << true;
    QTest::newRow("left of it") << true << QPoint(-1, 5) << false;
    QTest::newRow("above it") << true << QPoint(5, -1) << false;
    QTest::newRow("right of it") << true << QPoint(191, 5) << false;
    QTest::newRow("below it") << true << QPoint(5, 13) << false;
    // The release point is a good one here; the missing press is what must keep the address from
    // opening.
    QTest::newRow("pressed elsewhere") << false << QPoint(5, 5) << false;
}

void TstWinInfos::releaseOpensOnlyInsideThePressedLink()
{
    QFETCH(bool, pressOnLink);
    QFETCH(QPoint, release);
    QFETCH(bool, opens);
    WinInfos* window = openWindow();
    QVERIFY(window);
    QLabel* link = infosForm(window).Web2;
    const QList<QUrl> expected{QUrl(MakerLinks::webSite())};

    // Sent by hand so that the hand cursor does not depend on where the real pointer is. The three
    // points are the same spot in label, window and screen coordinates.
    QEnterEvent enter(QPointF(5, 5), link->mapTo(window, QPointF(5, 5)), link->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(link, &enter);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    if (pressOnLink) {
        QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
        // Sent to the link even when the point lies outside it, as Qt delivers a release to the
        // widget that took the press. That is why negative coordinates occur.
        QTest::mouseRelease(link, Qt::LeftButton, {}, release);
    } else {
        // Pressed on the window beside the link, released over the link.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 380));
        // The window took the press, so it also gets the release. Web2 starts at (20, 375), so (5,
        // 5) in the link is (25, 380) here, while the press at x = 5 was left of it.
        QTest::mouseRelease(window, Qt::LeftButton, {}, link->mapTo(window, release));
    }
    QCOMPARE(fixture_->seams.urlOpener.opened, opens ? expected : QList<QUrl>{});
    // The arrow returns after a release inside or outside the link. The row pressed elsewhere is
    // left out because its link received no press.
    if (pressOnLink)
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);

    // A second release without a new press opens nothing more; a new press and
    // release inside opens the address.
    const qsizetype before = fixture_->seams.urlOpener.opened.size();
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fixture_->seams.urlOpener.opened.size(), before);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fixture_->seams.urlOpener.opened.size(), before + 1);
    QCOMPARE(fixture_->seams.urlOpener.opened.last(), expected.first());
    // Following a link must not close the window, unlike the donation buttons.
    QVERIFY(window->isVisible());
}

void TstWinInfos::eachLinkOpensItsOwnAddress()
{
    WinInfos* window = openWindow();
    QVERIFY(window);
    QTest::mouseClick(infosForm(window).Web2, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(infosForm(window).Email2, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(infosForm(window).CanvDevLogo, Qt::LeftButton, {}, QPoint(5, 5));
    // In the order of the clicks: comparing the whole list also catches a link that opens twice or
    // opens another's address.
    const QList<QUrl> expected{QUrl(MakerLinks::webSite()),
                               InfoLinks::mailLink(MakerLinks::mailAddress(), WinInfos::MailSubject()),
                               QUrl(MakerLinks::devToolSite())};
    QCOMPARE(fixture_->seams.urlOpener.opened, expected);
    for (const QUrl& url : expected)
        QVERIFY(url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("mailto"));
}

void TstWinInfos::mailLinkCarriesTheEncodedSubject()
{
    WinInfos* window = openWindow();
    QVERIFY(window);
    QTest::mouseClick(infosForm(window).Email2, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fixture_->seams.urlOpener.opened.size(), 1);
    const QUrl mail = fixture_->seams.urlOpener.opened.first();
    // Starts with a plain A, unlike the À of the window title, so the encoded prefix checked below
    // contains no accent bytes.
    const QString subject = QStringLiteral("A propos de Zorvane v.1.5.7 ") + Fncts::TypeCompil() + QStringLiteral(" - ")
                            + Fncts::BuildStamp();
    QCOMPARE(WinInfos::MailSubject(), subject);
    // In a mailto link the address is the path and the subject belongs to the query; decoding both
    // checks the content apart from the encoding.
    QCOMPARE(mail.path(QUrl::FullyDecoded), MakerLinks::mailAddress());
    QCOMPARE(mail.query(QUrl::FullyDecoded), QStringLiteral("Subject=") + subject);
    const QByteArray encoded = mail.toEncoded();
    const QByteArray address = QUrl::toPercentEncoding(MakerLinks::mailAddress());
    QVERIFY(encoded.startsWith("mailto:" + address + "?Subject=A%20propos%20de%20Zorvane%20v.1.5.7%20"));
    // Makes sure the prefix compared above really contained an escaped @ and not a bare one.
    QVERIFY(address.contains("%40"));
    QVERIFY(!encoded.contains(' '));
    QVERIFY(encoded.contains("%C2%A0"));   // the build stamp's no-break spaces
}

void TstWinInfos::whatCannotBeOpenedIsTold_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("where");

    const QString page = QStringLiteral("Impossible d'ouvrir cette page web.");
    QTest::newRow("web site") << "Web2" << page << QUrl(MakerLinks::webSite()).toDisplayString();
    // For mail the message shows the bare address, not the mailto link with its encoded subject.
    QTest::newRow("mail address") << "Email2" << QStringLiteral(u"Impossible d'écrire ce message.")
                                  << MakerLinks::mailAddress();
    QTest::newRow("tool's logo") << "CanvDevLogo" << page << QUrl(MakerLinks::devToolSite()).toDisplayString();
    QTest::newRow("Faire un don") << "BevButtDon" << page << MakerLinks::donationPage().toDisplayString();
}

void TstWinInfos::whatCannotBeOpenedIsTold()
{
    QFETCH(QString, control);
    QFETCH(QString, message);
    QFETCH(QString, where);
    fixture_->seams.urlOpener.result = false;
    // Installed before ShowModal(), which returns once the window has closed; the clicks have to
    // be made from inside it.
    fixture_->modals.onShown = [control](QDialog* dialog) {
        // The donation click may destroy the window, and a QPointer then turns null where the raw
        // pointer would dangle.
        QPointer<QDialog> window(dialog);
        QTest::mouseClick(dialog->findChild<QWidget*>(control), Qt::LeftButton, {}, QPoint(5, 5));
        // A link leaves the window open; the donation closes it.
        if (window && window->isVisible())
            QTest::mouseClick(infosForm(static_cast<WinInfos*>(dialog)).BoutonOk, Qt::LeftButton);
    };
    QPointer<WinInfos> window(fixture_->open<WinInfos>());
    window->ShowModal();
    QVERIFY(window.isNull());

    QCOMPARE(fixture_->seams.urlOpener.opened.size(), 1);
    QCOMPARE(fixture_->seams.beeper.count(), 1);
    QCOMPARE(fixture_->seams.dialogs.messages.size(), 1);
    const TestSupport::ShownMessage& told = fixture_->seams.dialogs.messages.first();
    // The sentence and the address are separated by a line holding one blank.
    QCOMPARE(told.text, message + QStringLiteral("\n \n") + where);
    QCOMPARE(told.iconKind, 1);
    // Empty captions mean that no second or third button is asked for: the message can just be
    // acknowledged.
    QCOMPARE((QStringList{told.action, told.cancel, told.alternate}), (QStringList{"Ok", "", ""}));
    // Telling of the failure must not leave the interface marked busy after the window has closed.
    QVERIFY(Fncts::DrapMenu);
}

// The busy row shows that closing puts back the value found at opening, and does not simply set
// the flag to true.
void TstWinInfos::okAndReturnCloseAndRestoreTheBusyFlag_data()
{
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<bool>("drapMenu");
    QTest::newRow("OK, interface free") << false << true;
    QTest::newRow("OK, interface busy") << false << false;
    QTest::newRow("Return, interface free") << true << true;
}

void TstWinInfos::okAndReturnCloseAndRestoreTheBusyFlag()
{
    QFETCH(bool, byReturn);
    QFETCH(bool, drapMenu);
    // Must precede the opening, which sets the flag to false and has to remember this value for
    // the close.
    Fncts::DrapMenu = drapMenu;
    fixture_->modals.onShown = [byReturn](QDialog* dialog) {
        auto* window = static_cast<WinInfos*>(dialog);
        QVERIFY(!Fncts::DrapMenu);
        if (byReturn)
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::mouseClick(infosForm(window).BoutonOk, Qt::LeftButton);
    };
    QPointer<WinInfos> window(fixture_->open<WinInfos>());
    window->ShowModal();
    QVERIFY(window.isNull());   // discarded at its close
    QCOMPARE(Fncts::DrapMenu, drapMenu);
    QCOMPARE(fixture_->seams.beeper.count(), 0);
    QVERIFY(fixture_->seams.urlOpener.opened.isEmpty());
    // Leaving by OK or Return is not an answer to the donation question, so the flag stays false.
    QVERIFY(!fixture_->app.DejaDonne);
}

void TstWinInfos::donationButtonsRecordTheAnswer_data()
{
    QTest::addColumn<bool>("donate");
    QTest::newRow("Faire un don") << true;
    QTest::newRow("J'ai déjà donné") << false;
}

void TstWinInfos::donationButtonsRecordTheAnswer()
{
    QFETCH(bool, donate);
    fixture_->seams.urlOpener.result = false;   // even when no browser opens
    QPointer<WinInfos> window(fixture_->open<WinInfos>());
    // Hidden after an ordinary opening, so it is made visible here by hand; ShowDonationAppeal()
    // shows it by itself.
    infosForm(window).BevButtDejDon->setVisible(true);
    fixture_->modals.onShown = [donate](QDialog* dialog) {
        auto* window = static_cast<WinInfos*>(dialog);
        QTest::mouseClick(donate ? infosForm(window).BevButtDon : infosForm(window).BevButtDejDon, Qt::LeftButton);
    };
    window->ShowModal();
    QVERIFY(window.isNull());
    // Both buttons set the flag, and the one that leads to the page does so even though the opener
    // reported failure.
    QVERIFY(fixture_->app.DejaDonne);
    QVERIFY(Fncts::DrapMenu);
    // Saying that a donation was already made opens no page.
    QCOMPARE(fixture_->seams.urlOpener.opened, donate ? QList<QUrl>{MakerLinks::donationPage()} : QList<QUrl>{});
}

void TstWinInfos::donationAppealStylesItsFirstLine()
{
    // Results are copied into these locals because the window closes inside the modal call and its
    // text can no longer be read afterwards.
    QString shownText;
    bool boldUnderlinedFirstLine = false;
    int firstLineSize = 0;
    int restSize = 0;
    bool restPlain = false;
    bool alreadyGivenShown = false;
    // Capturing by reference works because the hook runs during ShowDonationAppeal(), while the
    // locals are still alive.
    fixture_->modals.onShown = [&](QDialog* dialog) {
        auto* window = static_cast<WinInfos*>(dialog);
        QTextEdit* text = infosForm(window).TexteInfo;
        // The document as it holds it: toPlainText() would make the
        // no-break spaces plain ones.
        shownText = text->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QTextCursor at(text->document());
        // A cursor's charFormat() describes the character before its position, so 1 reads the
        // first character, not the second.
        at.setPosition(1);
        boldUnderlinedFirstLine = at.charFormat().fontWeight() == QFont::Bold && at.charFormat().fontUnderline();
        // Read as a raw property, this is the pixel size set on the text itself; it would be 0 if
        // the line merely inherited its size.
        firstLineSize = at.charFormat().property(QTextFormat::FontPixelSize).toInt();
        at.setPosition(Localisation::Btn_FaireDon().size());
        QCOMPARE(at.charFormat().fontWeight(), QFont::Bold);   // the caption's last character
        // Past the caption and two line breaks to the first character of the appeal: with the 13
        // characters of "Faire un don…" this is position 16.
        at.setPosition(Localisation::Btn_FaireDon().size() + 3);
        restPlain = at.charFormat().fontWeight() != QFont::Bold && !at.charFormat().fontUnderline();
        // QFontInfo resolves the size actually used, so this works whether or not the rest of the
        // text has a size of its own.
        restSize = QFontInfo(at.charFormat().font()).pixelSize();
        // Styling must leave the cursor at the start with nothing selected, or the reader would
        // see highlighted text.
        QCOMPARE(text->textCursor().position(), 0);
        QVERIFY(!text->textCursor().hasSelection());
        alreadyGivenShown = infosForm(window).BevButtDejDon->isVisible();
        QTest::mouseClick(infosForm(window).BoutonOk, Qt::LeftButton);
    };
    fixture_->open<WinInfos>()->ShowDonationAppeal();

    const QString appeal = Localisation::Infos_Text_Don();
    // The appeal separates its lines with carriage returns, while the document text was normalised
    // to line feeds. replace() changes its string in place, hence the copy.
    QCOMPARE(shownText, QStringLiteral(u"Faire un don…\n\n") + QString(appeal).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QVERIFY(boldUnderlinedFirstLine);
    QCOMPARE(firstLineSize, 13);
    QVERIFY(restPlain);
    QCOMPARE(restSize, 11);
    QVERIFY(alreadyGivenShown);

    // A window opened afterwards starts again from its design.
    WinInfos* again = fixture_->open<WinInfos>();
    // This window has not been shown, so isVisible() would be false for any child; isVisibleTo()
    // tells whether the button would appear with the window.
    QVERIFY(!infosForm(again).BevButtDejDon->isVisibleTo(again));
    QVERIFY(infosForm(again).TexteInfo->toPlainText().startsWith(Localisation::Infos_Texte()));
}

void TstWinInfos::logoFollowsTheAppearance_data()
{
    QTest::addColumn<bool>("dark");
    // The ink is the opposite of the background: dark strokes on the light window, light strokes
    // on the dark one.
    QTest::addColumn<QColor>("ink");
    QTest::newRow("light") << false << QColor(0x2B, 0x2B, 0x2B);
    QTest::newRow("dark") << true << QColor(0xEC, 0xEC, 0xEC);
}

void TstWinInfos::logoFollowsTheAppearance()
{
    QFETCH(bool, dark);
    QFETCH(QColor, ink);
    // The palette belongs to the whole application, so it is kept to be put back for the tests
    // that follow.
    const QPalette original = QApplication::palette();
    WinInfos* window = openWindow();
    QVERIFY(window);
    QPalette colours = original;
    // Window and text colours are changed together, so the palette is consistently light or dark
    // whichever of the two is consulted.
    colours.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    colours.setColor(QPalette::WindowText, dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x10, 0x10, 0x10));
    // The appearance changes while the window is open: the next paint follows it.
    QApplication::setPalette(colours);
    QCoreApplication::sendPostedEvents();   // the palette reaches the widgets by posted events
    // grab() makes the widget paint itself into an image, so the logo is drawn anew with the
    // palette just set.
    const QImage logo = infosForm(window).CanvDevLogo->grab().toImage();
    // Restored before the comparisons, since a failing QCOMPARE returns at once and would leave
    // the changed palette in force.
    QApplication::setPalette(original);
    QCOMPARE(logo.pixelColor(36, 12), ink);   // inside the first stroke of the logo
    // The icon is drawn at the top.
    QVERIFY(infosForm(window).CanvIcon->grab().toImage().pixelColor(64, 64) != window->palette().color(QPalette::Window));
}

QTEST_MAIN(TstWinInfos)
#include "tst_win_infos.moc"
