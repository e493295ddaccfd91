// The addresses of the information window: the mail link's exact encoding and
// the rule that a web link opens only as https with a host.
#include <QTest>

#include "info_links.h"

class TstInfoLinks : public QObject {
    Q_OBJECT

private slots:
    void mailLinkEncodesAddressAndSubject_data();
    void mailLinkEncodesAddressAndSubject();
    void webLinkOpensOnlyAsHttps_data();
    void webLinkOpensOnlyAsHttps();
};

// The expected value is a byte array because the exact percent-encoding is what is tested.
void TstInfoLinks::mailLinkEncodesAddressAndSubject_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("expected");
    // Each accented letter becomes its two UTF-8 bytes, so À is %C3%80. A blank becomes %20 and
    // not a plus sign, and the ampersand becomes %26 so that it cannot start another field.
    QTest::newRow("blanks, accents and ampersand")
        << QStringLiteral("contact@example.invalid") << QStringLiteral(u"À propos & été v.1.5.7")
        << QByteArray("mailto:contact%40example.invalid?Subject=%C3%80%20propos%20%26%20%C3%A9t%C3%A9%20v.1.5.7");
    // U+00A0 is the UTF-8 pair C2 A0, so it stays distinct from a plain blank.
    QTest::newRow("no-break spaces of the build stamp")
        << QStringLiteral("a@b.invalid") << QStringLiteral(u"2024-02-25\u00A010:50\u00A0CET")
        << QByteArray("mailto:a%40b.invalid?Subject=2024-02-25%C2%A010%3A50%C2%A0CET");
    // Nothing in the address can add a header or end the address early.
    QTest::newRow("delimiters in the address")
        << QStringLiteral("x@y.invalid?cc=z@w.invalid&body=#hi") << QStringLiteral("s+t=u/v")
        << QByteArray("mailto:x%40y.invalid%3Fcc%3Dz%40w.invalid%26body%3D%23hi?Subject=s%2Bt%3Du%2Fv");
}

void TstInfoLinks::mailLinkEncodesAddressAndSubject()
{
    QFETCH(QString, address);
    QFETCH(QString, subject);
    QFETCH(QByteArray, expected);
    const QUrl link = InfoLinks::mailLink(address, subject);
    QVERIFY(link.isValid());
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    // Compared in encoded form, since the display form of a QUrl may decode some escapes and hide
    // a difference.
    QCOMPARE(link.toEncoded(), expected);
}

void TstInfoLinks::webLinkOpensOnlyAsHttps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https with a host") << QStringLiteral("https://example.invalid/page?x=1") << true;
    QTest::newRow("plain http") << QStringLiteral("http://example.invalid") << false;
    // The scheme is right but nothing stands between the slashes, so a check of the scheme alone
    // would let this through.
    QTest::newRow("no host") << QStringLiteral("https:///path") << false;
    QTest::newRow("a file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("a script") << QStringLiteral("javascript:alert(1)") << false;
    // Without a scheme the text parses as a relative path; no https is added for it.
    QTest::newRow("a bare name") << QStringLiteral("example.invalid") << false;
    QTest::newRow("empty") << QString() << false;
}

void TstInfoLinks::webLinkOpensOnlyAsHttps()
{
    QFETCH(QString, text);
    QFETCH(bool, opens);
    const QUrl link = InfoLinks::httpsLink(text);
    // A refusal is an empty QUrl, so callers test isEmpty() and need no separate flag.
    QCOMPARE(!link.isEmpty(), opens);
    // An accepted address must come back unchanged, path and query included.
    if (opens)
        QCOMPARE(link.toString(), text);
}

QTEST_MAIN(TstInfoLinks)
#include "tst_info_links.moc"
