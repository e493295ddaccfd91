// The version-information reply read into its parts, and the pages it may open.
#include <QtTest>

#include "version_reply.h"

// Checks how Fncts::ParseVersionReply splits a reply text into its parts and which lines
// Fncts::WebPageAddress turns into an address to open. Both checks are data-driven: a _data slot
// fills a table, and Qt Test runs the slot of the same name once per row, where QFETCH reads the
// columns by name. A column added or renamed in one slot therefore has to change in its partner
// too.
class TestVersionReply : public QObject {
    Q_OBJECT

private slots:
    void readsTheParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("received");
        QTest::addColumn<QString>("errorOrAddress");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("notes");

        const QString a = QStringLiteral("https://h/Zorvane_V.txt");
        // The first line is the request address and the heading carries no data; then come the
        // download line, the version line and the notes. Each "-- " starts a bullet on a line of
        // its own, so "-- first -- second" gives two, and "Older versions" ends the notes, which
        // keeps "old" out.
        QTest::newRow("worked example")
            << a + "\nRelease Notes\nhttps://d/\nv.1.5.8\n-- first -- second\n\nOlder versions\nold\n" << true << a
            << true << "https://d/" << "v.1.5.8" << "• first\n• second";
        QTest::newRow("CR LF and lone CR") << a + "\r\nRelease Notes\rhttps://d/\r\nv.2\r-- x\r\n" << true << a
                                           << true << "https://d/" << "v.2" << "• x";
        QTest::newRow("NextVers and the line after it skipped")
            << a + "\nrelease notes\nHTTPS://d/\nNEXTVERS: 3\nsoon\nV.2\n-- y\n" << true << a << true << "HTTPS://d/"
            << "V.2" << "• y";
        QTest::newRow("no notes") << a + "\nRelease Notes\nhttps://d/\nv.2" << true << a << true << "https://d/"
                                  << "v.2" << "";
        QTest::newRow("empty body") << a + "\n" << true << a << false << "" << "" << "";
        QTest::newRow("plain http download line") << a + "\nRelease Notes\nhttp://d/\nv.2\n" << true << a << false
                                                  << "http://d/" << "v.2" << "";
        QTest::newRow("Older versions cuts before the version")
            << a + "\nRelease Notes\nhttps://d/\nolder versions\nv.2\n" << true << a << false << "https://d/" << ""
            << "";
        QTest::newRow("error page") << a + "\n<html>404</html>" << true << a << false << "" << "" << "";
        // Without a line end the whole text is the error text and no request address is taken from
        // it.
        QTest::newRow("no line end: no reply") << "4 No complete answer" << false << "4 No complete answer" << false
                                               << "" << "" << "";
        QTest::newRow("empty text: no reply") << "" << false << "" << false << "" << "" << "";
    }

    void readsTheParts()
    {
        QFETCH(QString, text);
        QFETCH(bool, received);
        QFETCH(QString, errorOrAddress);
        QFETCH(bool, valid);
        QFETCH(QString, download);
        QFETCH(QString, version);
        QFETCH(QString, notes);

        const Fncts::VersionReply reply = Fncts::ParseVersionReply(text);
        QCOMPARE(reply.received, received);
        QCOMPARE(received ? reply.requestAddress : reply.errorText, errorOrAddress);
        QCOMPARE(reply.valid, valid);
        // An invalid row with an empty download column leaves these two parts unchecked; an
        // invalid row that names a download line still has them compared.
        if (valid || !download.isEmpty()) {
            QCOMPARE(reply.downloadLine, download);
            QCOMPARE(reply.versionLine, version);
        }
        if (valid)
            QCOMPARE(reply.notes, notes);
    }

    void opensOnlyHttpsPagesWithAHost_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("opened");   // empty: none

        QTest::newRow("plain") << "https://d.example/get" << "https://d.example/get";
        QTest::newRow("trailing blank") << "https://d.example/get " << "https://d.example/get";
        QTest::newRow("trailing tab") << "https://d.example/get\t" << "https://d.example/get";
        QTest::newRow("leading blanks") << "  https://d.example/" << "https://d.example/";
        QTest::newRow("blank inside the path") << "https://d.example/a b" << "https://d.example/a%20b";
        QTest::newRow("scheme in capitals") << "HTTPS://d.example/" << "https://d.example/";
        QTest::newRow("no host") << "https://" << "";
        // Three slashes leave the host empty, so /etc/passwd is a path and the line opens nothing.
        QTest::newRow("path without host") << "https:///etc/passwd" << "";
        QTest::newRow("blank in the host") << "https://d ex.example/" << "";
        QTest::newRow("plain http") << "http://d.example/" << "";
        QTest::newRow("local file") << "file:///etc/passwd" << "";
        QTest::newRow("empty") << "" << "";
    }

    void opensOnlyHttpsPagesWithAHost()
    {
        QFETCH(QString, line);
        QFETCH(QString, opened);
        // A refused line has to give an empty QUrl, whose string is empty. FullyEncoded shows the
        // blank in a path as %20.
        QCOMPARE(Fncts::WebPageAddress(line).toString(QUrl::FullyEncoded), opened);
    }
};

QTEST_MAIN(TestVersionReply)
#include "tst_version_reply.moc"
