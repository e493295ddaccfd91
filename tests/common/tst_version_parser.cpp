/*
 * Checks how Fncts::VrfVerMaJ turns the text of a version reply into a dialog, beeps and an opened
 * web page. The text goes in through the shared static TexteVerMaJ, and the statics AlertVerAjour
 * and DrapMenu say whether the user asked for the check and whether the interface is free.
 * Test::init() puts these three back to known values before each row, then a test sets up fakes
 * for dialogs, beeper and browser, stores a reply and calls check(). What the fakes recorded and
 * the state left in the statics are then compared with the row.
 */
#include <QtTest>

#include "fakes.h"
#include "fncts_flags.h"
#include "fncts_version.h"

namespace {

const QString kRequest = QStringLiteral("https://updates.example/Brenvik/NtVers/Zorvane_V.txt");
// Differs from kRequest only after "Zorvane_", and stands in no reply below: the tests expect this
// address although neither the reply's body nor check() gives it.
const QString kHistory = QStringLiteral("https://updates.example/Brenvik/NtVers/Zorvane_AffV.html");
const QString kDownload = QStringLiteral("https://download.example/zorvane");

// The hand-over text of a received reply: the request address, then the body.
QString received(const QString& body)
{
    // An empty body still leaves the address and a line end, so received("") is a reply without
    // content, unlike the empty string used for a reply that could not be repaired.
    return kRequest + QLatin1Char('\n') + body;
}

// Release Notes, the download line, then what follows.
QString body(const QString& rest, const QString& downloadLine = kDownload)
{
    return QStringLiteral("Release Notes of the program\n") + downloadLine + QLatin1Char('\n') + rest;
}

// The dialog's text: message, a line with one blank, explanation.
QString shown(const QString& message, const QString& explanation)
{
    // Without an explanation the separator is left out too, so a bare message must match exactly.
    return explanation.isEmpty() ? message : message + QStringLiteral("\n \n") + explanation;
}

// Must stay below kDownload: body() reads it as its default argument, and these constants are
// built in the order they are written.
const QString kWorkedExample = body(QStringLiteral(
    "v.1.5.8\n-- first change -- second change\n\nOlder versions\nolder notes\n"));
// Each "--" has become a bullet on its own line, and the text from "Older versions" on is gone
// together with the blank line before it.
const QString kWorkedNotes = QStringLiteral("v.1.5.8\n• first change\n• second change");

} // namespace

class TestVersionParser : public QObject {
    Q_OBJECT

private:
    // The running version is 1.5.7 in all tests, so a row is "new" or "up to date" by the version
    // line in its reply alone. A result of true means the text was left waiting, false that it was
    // dealt with, even when it was an error.
    bool check() const
    {
        return Fncts::VrfVerMaJ(QStringLiteral("1.5.7"), QStringLiteral("A JOUR"), QStringLiteral("NOUVELLE"),
                                QStringLiteral("IMPOSSIBLE"), QStringLiteral("Ok"), QStringLiteral("Historique"),
                                QStringLiteral("Site Web"), QStringLiteral("Fermer"));
    }

private slots:
    // Qt Test runs this before each data row as well as each test function, so a row that fails
    // halfway cannot pass its flags or text on to the next.
    void init()
    {
        Fncts::DrapMenu = true;
        Fncts::AlertVerAjour = true;
        Fncts::TexteVerMaJ.clear();
    }

    void handlesReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("alert");   // asked for from the menu
        QTest::addColumn<int>("answer");   // the button the user presses
        // One beep is due in two cases: a new version found by an automatic check, and a failure
        // of a check asked for from the menu.
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("text");  // empty: no dialog
        // 0 for a version notice, 1 for a failure; not compared in rows that expect no dialog, nor
        // are the buttons.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("opened");  // empty: nothing opened

        // Labels stand in the order action, cancel, alternate, picked by answers 1, 2 and 3; 0 is
        // a dialog dismissed. Answer 2 therefore closes the new-version dialog but opens the
        // history from the up-to-date one.
        const QStringList newButtons{"Site Web", "Fermer", "Historique"};
        const QStringList upToDateButtons{"Ok", "Historique", ""};
        const QStringList okOnly{"Ok", "", ""};
        const QString newText = shown("NOUVELLE", kWorkedNotes);
        const QString upToDate = received(body("v.1.5.7\n-- nothing new\n"));
        // Only the version line is shown here; the notes under it are dropped.
        const QString upToDateText = shown("A JOUR", "v.1.5.7");

        QTest::newRow("new version, web site") << received(kWorkedExample) << true << 1 << 0 << newText << 0
                                               << newButtons << kDownload;
        QTest::newRow("new version, history") << received(kWorkedExample) << true << 3 << 0 << newText << 0
                                              << newButtons << kHistory;
        QTest::newRow("new version, close") << received(kWorkedExample) << true << 2 << 0 << newText << 0
                                            << newButtons << "";
        QTest::newRow("new version, dismissed") << received(kWorkedExample) << true << 0 << 0 << newText << 0
                                                << newButtons << "";
        QTest::newRow("new version, automatic check beeps")
            << received(kWorkedExample) << false << 2 << 1 << newText << 0 << newButtons << "";
        // The published version need only differ from the running one: 1.5.6 is announced to a
        // 1.5.7. With no notes after it, the version line keeps its line end.
        QTest::newRow("older published version is announced")
            << received(body("v.1.5.6\n")) << true << 2 << 0 << shown("NOUVELLE", "v.1.5.6\n") << 0
            << newButtons << "";
        // Lone CR and CR LF both count as one line end. A blank followed by "--" starts a new line
        // itself, so the line " -- b" gives an empty line and then its bullet.
        QTest::newRow("CR LF and CR line ends")
            << kRequest + "\r\nRelease Notes\r" + kDownload + "\r\nv.1.5.8\r-- a\r\n -- b\r\n\r" << true << 2 << 0
            << shown("NOUVELLE", "v.1.5.8\n• a\n\n• b") << 0 << newButtons << "";
        // The NextVers line and the one after it are both passed over, so 1.6.0 is not taken for
        // the published version.
        QTest::newRow("NextVers lines skipped")
            << received(body("nextvers: 1.6.0\nsoon\nv.1.5.9\n-- a\n")) << true << 2 << 0
            << shown("NOUVELLE", "v.1.5.9\n• a") << 0 << newButtons << "";

        QTest::newRow("up to date, ok") << upToDate << true << 1 << 0 << upToDateText << 0 << upToDateButtons
                                        << "";
        QTest::newRow("up to date, history") << upToDate << true << 2 << 0 << upToDateText << 0
                                             << upToDateButtons << kHistory;
        QTest::newRow("up to date, dismissed opens nothing")
            << upToDate << true << 0 << 0 << upToDateText << 0 << upToDateButtons << "";
        QTest::newRow("up to date, automatic check is silent") << upToDate << false << 1 << 0 << "" << 0
                                                               << QStringList() << "";
        // The skipped second line may be empty. Case is ignored in comparing versions, but the
        // dialog shows the line as it was written.
        QTest::newRow("up to date after NextVers, version in another case")
            << received(body("NEXTVERS:\n\nV.1.5.7\n")) << true << 1 << 0 << shown("A JOUR", "V.1.5.7") << 0
            << upToDateButtons << "";

        const QString invalidText = shown("IMPOSSIBLE", "");
        QTest::newRow("only the first line") << received("Release Notes\n") << true << 1 << 1 << invalidText << 1
                                             << okOnly << "";
        QTest::newRow("empty body") << received("") << true << 1 << 1 << invalidText << 1 << okOnly << "";
        // A download line that is not https makes the whole reply invalid, though its version line
        // is good.
        QTest::newRow("plain http download line")
            << received(body("v.1.5.8\n", "http://download.example/")) << true << 1 << 1 << invalidText << 1
            << okOnly << "";
        // The search for a version stops at "Older versions", so the v.1.5.8 below it is not
        // found.
        QTest::newRow("Older versions before the version line")
            << received(body("Older versions\nv.1.5.8\n")) << true << 1 << 1 << invalidText << 1 << okOnly << "";
        QTest::newRow("server error page")
            << received("<html><body>404 Not Found</body></html>\n") << true << 1 << 1 << invalidText << 1
            << okOnly << "";
        QTest::newRow("invalid, automatic check is silent") << received("Release Notes\n") << false << 1 << 0
                                                            << "" << 0 << QStringList() << "";

        // This text does not begin with the request address; it is shown whole after "Server Error
        // ", its markup characters unchanged.
        QTest::newRow("connection error") << "99 Host <b>unknown</b>" << true << 1 << 1
                                          << shown("IMPOSSIBLE", "Server Error 99 Host <b>unknown</b>") << 1
                                          << okOnly << "";
        QTest::newRow("reply that could not be repaired")
            << "" << true << 1 << 1 << shown("IMPOSSIBLE", "Server Error ") << 1 << okOnly << "";
        QTest::newRow("connection error, automatic check is silent")
            << "99 Host unknown" << false << 1 << 0 << "" << 0 << QStringList() << "";

        // The web-site button opens only an https address with a host.
        QTest::newRow("download line without host")
            << received(body("v.1.5.8\n", "https://")) << true << 1 << 0 << shown("NOUVELLE", "v.1.5.8\n") << 0
            << newButtons << "";
        // The notice still appears, but pressing the web-site button opens nothing, with no beep
        // and no second dialog.
        QTest::newRow("download line that is no address")
            << received(body("v.1.5.8\n", "https://download example/")) << true << 1 << 0
            << shown("NOUVELLE", "v.1.5.8\n") << 0 << newButtons << "";
        QTest::newRow("download line with a trailing blank")
            << received(body("v.1.5.8\n", kDownload + " ")) << true << 1 << 0 << shown("NOUVELLE", "v.1.5.8\n")
            << 0 << newButtons << kDownload;
        QTest::newRow("download line with a trailing tab, CR LF")
            << kRequest + "\r\nRelease Notes\r\n" + kDownload + "\t\r\nv.1.5.8\r\n" << true << 1 << 0
            << shown("NOUVELLE", "v.1.5.8\n") << 0 << newButtons << kDownload;
    }

    void handlesReply()
    {
        QFETCH(QString, reply);
        QFETCH(bool, alert);
        QFETCH(int, answer);
        QFETCH(int, beeps);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, opened);

        // Made before check() and anew for each row, so the counts below hold this row's calls
        // alone.
        TestSupport::SeamFakes fakes;
        fakes.dialogs.answers = {answer};
        Fncts::AlertVerAjour = alert;
        Fncts::TexteVerMaJ = reply;

        QCOMPARE(check(), false);

        QCOMPARE(fakes.beeper.count(), beeps);
        if (text.isEmpty()) {
            QVERIFY(fakes.dialogs.messages.isEmpty());
        } else {
            QCOMPARE(fakes.dialogs.messages.size(), 1);
            const TestSupport::ShownMessage& dialog = fakes.dialogs.messages.first();
            QCOMPARE(dialog.text, text);
            QCOMPARE(dialog.iconKind, icon);
            // The inner parentheses keep the commas of the braced list from splitting the macro's
            // arguments.
            QCOMPARE((QStringList{dialog.action, dialog.cancel, dialog.alternate}), buttons);
            QVERIFY(!dialog.drapMenu);
        }
        QCOMPARE(fakes.urlOpener.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(fakes.urlOpener.opened.first().toString(), opened);
        // Back to true even in rows that cleared it: the silence of an automatic check lasts for
        // one reply.
        QVERIFY(Fncts::AlertVerAjour);
        QVERIFY(Fncts::DrapMenu);
        // Emptied so that the same reply is not handled twice.
        QVERIFY(Fncts::TexteVerMaJ.isEmpty());
    }

    // The download page and the history page go to the browser; without one
    // the user hears one beep and reads which page could not be opened.
    void aPageThatCannotBeOpenedIsTold_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("page");
        QTest::newRow("new version, web site") << received(kWorkedExample) << 1 << kDownload;
        QTest::newRow("new version, history") << received(kWorkedExample) << 3 << kHistory;
        QTest::newRow("up to date, history") << received(body("v.1.5.7\n-- nothing new\n")) << 2 << kHistory;
    }

    void aPageThatCannotBeOpenedIsTold()
    {
        QFETCH(QString, reply);
        QFETCH(int, answer);
        QFETCH(QString, page);
        TestSupport::SeamFakes fakes;
        // The fake still records the address, but reports that the page could not be opened.
        fakes.urlOpener.result = false;
        fakes.dialogs.answers = {answer};
        Fncts::TexteVerMaJ = reply;

        QCOMPARE(check(), false);

        QCOMPARE(fakes.urlOpener.opened.size(), 1);
        QCOMPARE(fakes.beeper.count(), 1);
        // The version notice comes first, then the message about the page, which is why the last
        // one is examined.
        QCOMPARE(fakes.dialogs.messages.size(), 2);
        const TestSupport::ShownMessage& told = fakes.dialogs.messages.last();
        QCOMPARE(told.text, shown(QStringLiteral("Impossible d'ouvrir cette page web."), page));
        QCOMPARE(told.iconKind, 1);
        QCOMPARE((QStringList{told.action, told.cancel, told.alternate}), (QStringList{"Ok", "", ""}));
        QVERIFY(Fncts::DrapMenu);
    }

    void waitsWhileInterfaceIsBusy()
    {
        TestSupport::SeamFakes fakes;
        Fncts::TexteVerMaJ = received(kWorkedExample);
        Fncts::DrapMenu = false;

        // With DrapMenu down the call must change nothing: no dialog, the text kept for a later
        // call, and the flag left for whoever lowered it.
        QCOMPARE(check(), true);
        QVERIFY(fakes.dialogs.messages.isEmpty());
        QCOMPARE(Fncts::TexteVerMaJ, received(kWorkedExample));
        QVERIFY(!Fncts::DrapMenu);

        // The same text is handled once the flag is up, without being stored again.
        Fncts::DrapMenu = true;
        QCOMPARE(check(), false);
        QCOMPARE(fakes.dialogs.messages.size(), 1);
        QVERIFY(Fncts::TexteVerMaJ.isEmpty());
    }
};

QTEST_MAIN(TestVersionParser)
#include "tst_version_parser.moc"
