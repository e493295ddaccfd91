// The preferences file as data: reading fixture files over the defaults, the
// exact written form.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "cpu_time.h"
#include "failing_device.h"
#include "fakes.h"
#include "prefs_file.h"

namespace {

// The reader's defaults as App sets them with the French texts, for a launch
// on 2024-03-10 at noon and a main window of 550 x 594.
PrefsFile::Settings defaults()
{
    PrefsFile::Settings s;
    s.dateLaunch = QDateTime(QDate(2024, 3, 10), QTime(12, 0));
    s.winMainWidth = 550;
    s.winMainHeight = 594;
    s.langue = QStringLiteral("fr");
    s.monnaie = QStringLiteral("euro");
    s.centime = QStringLiteral("centime");
    s.monnaies = QStringLiteral("euros");
    s.centimes = QStringLiteral("centimes");
    return s;
}

QByteArray fixture(const QString& name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/prefs/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

PrefsFile::Settings read(QByteArray bytes, PrefsFile::Settings s = defaults())
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QStringList lines;
    if (!PrefsFile::readLines(buffer, lines))
        qFatal("reading a buffer failed");
    PrefsFile::apply(s, lines);
    return s;
}

} // namespace

class TestPrefsFile : public QObject {
    Q_OBJECT

private slots:
    void readsOverDefaults_data();
    void readsOverDefaults();
    void writtenFormIsExact();
    void valueWithLineBreakStaysOnItsLine();
    void largeDamagedFileReadsQuickly_data();
    void largeDamagedFileReadsQuickly();
    void readErrorKeepsTheLinesBefore();
    void languageRows_data();
    void languageRows();
    void placesMainWindow_data();
    void placesMainWindow();

private:
    TestSupport::SeamFakes fakes_;
};

// Each row reads a fixture over the defaults; the result is compared in the
// file's written form, so every setting is checked at once.
void TestPrefsFile::readsOverDefaults_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty file keeps every default") << "empty.txt" << "defaults.expected";
    QTest::newRow("every key read back as written") << "full.txt" << "full.txt";
    QTest::newRow("CR LF line ends") << "full_crlf.txt" << "full.txt";
    QTest::newRow("booleans: case ignored, anything else False, later wins") << "booleans.txt" << "booleans.expected";
    QTest::newRow("keys: exact but case-blind, first separator splits") << "keys.txt" << "keys.expected";
    QTest::newRow("numbers: leading number, truncated, 16-bit fields") << "numbers.txt" << "numbers.expected";
    QTest::newRow("dates: a bad later date does not undo a good one") << "dates.txt" << "dates.expected";
    QTest::newRow("bad UTF-8 repaired, mixed line ends") << "encoding.txt" << "encoding.expected";
}

void TestPrefsFile::readsOverDefaults()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(PrefsFile::write(read(fixture(input))), fixture(expected));
    QCOMPARE(fakes_.beeper.count(), 0);
}

void TestPrefsFile::writtenFormIsExact()
{
    // Twenty lines in the fixed order, " :@: " between key and value, LF after
    // every line, UTF-8 without a byte-order mark.
    PrefsFile::Settings s = defaults();
    s.monnaie = QStringLiteral("livre sterling");
    s.monnaies = QStringLiteral("\u00e9cus");
    const QByteArray bytes = PrefsFile::write(s);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("Centimes :@: centimes\n"));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(bytes.count('\n'), 20);
    QVERIFY(bytes.contains("\nFichier Nbres 1ers :@: \nNbre Nb Prem par Lignes :@: 10\n"));
    QVERIFY(bytes.contains("\nMonnaies :@: \xC3\xA9" "cus\n"));
}

void TestPrefsFile::valueWithLineBreakStaysOnItsLine()
{
    PrefsFile::Settings s = defaults();
    s.monnaie = QStringLiteral("eu\nro");
    s.centime = QStringLiteral("Base Org :@: 3\r\nx");
    s.primeFile = QStringLiteral("Racine\\tmp\\two\nlines.txt");
    const QByteArray bytes = PrefsFile::write(s);
    QCOMPARE(bytes.count('\n'), 20);

    const PrefsFile::Settings back = read(bytes);
    QCOMPARE(back.monnaie, QStringLiteral("eu ro"));
    QCOMPARE(back.centime, QStringLiteral("Base Org :@: 3  x"));
    QCOMPARE(back.baseOrg, 14);
    QCOMPARE(back.primeFile, QString());   // such a path would name another file
}

// Files that are no preferences file at all: each must be read in one linear
// pass, silently, keeping the setting that follows the junk.
void TestPrefsFile::largeDamagedFileReadsQuickly_data()
{
    QTest::addColumn<QByteArray>("junk");
    const qsizetype size = 16 * 1024 * 1024;
    QByteArray random(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), size / 4);
    QTest::newRow("random bytes") << random;
    QTest::newRow("line ends only") << QByteArray(size, '\n');
    QTest::newRow("one Latin-1 letter a line") << QByteArray("caf\xe9\n").repeated(size / 5);
    QTest::newRow("one line of lead bytes") << QByteArray(size, '\xe9');
    QTest::newRow("lines of an unknown key") << QByteArray("Monaie :@: x\n").repeated(size / 13);
    QTest::newRow("impossible dates") << QByteArray("Date Launch :@: 2026-13-45 10:00:00\n").repeated(size / 36);
    QTest::newRow("the same date") << QByteArray("Date Launch :@: 2026-12-17 10:00:00\n").repeated(size / 36);
}

void TestPrefsFile::largeDamagedFileReadsQuickly()
{
    QFETCH(QByteArray, junk);
    const double start = TestSupport::threadCpuMs();
    const PrefsFile::Settings s = read(junk + "\nMonnaie :@: livre\n");
    const double took = TestSupport::threadCpuMs() - start;
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    QCOMPARE(s.monnaie, QStringLiteral("livre"));
    QCOMPARE(fakes_.beeper.count(), 0);
}

void TestPrefsFile::readErrorKeepsTheLinesBefore()
{
    const QByteArray bytes = "Base Org :@: 3\nMonnaie :@: x\n";
    TestSupport::FailingDevice device(bytes, bytes.indexOf('\n') + 1);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QStringList lines;
    QVERIFY(!PrefsFile::readLines(device, lines));
    QCOMPARE(lines, QStringList{QStringLiteral("Base Org :@: 3")});

    TestSupport::FailingDevice whole(bytes, bytes.size());
    QVERIFY(whole.open(QIODevice::ReadOnly));
    lines.clear();
    QVERIFY(PrefsFile::readLines(whole, lines));
    QCOMPARE(lines.size(), 2);
}

void TestPrefsFile::languageRows_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("row");
    QTest::newRow("en") << "en" << 0;
    QTest::newRow("fr in capitals") << "FR" << 1;
    QTest::newRow("ch be") << "Ch Be" << 2;
    QTest::newRow("blank after") << "fr " << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("other") << "de" << -1;
}

void TestPrefsFile::languageRows()
{
    QFETCH(QString, code);
    QFETCH(int, row);
    QCOMPARE(PrefsFile::languageRow(code), row);
}

void TestPrefsFile::placesMainWindow_data()
{
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QPoint>("placed");
    const QSize screen(1280, 800);
    QTest::newRow("unset") << QPoint(-1, -1) << screen << QPoint(20, 60);
    QTest::newRow("fits") << QPoint(100, 100) << screen << QPoint(100, 100);
    QTest::newRow("left 0, top 20") << QPoint(0, 20) << screen << QPoint(0, 20);
    QTest::newRow("top below 20") << QPoint(300, 0) << screen << QPoint(20, 60);
    QTest::newRow("right edge exactly on the display") << QPoint(730, 100) << screen << QPoint(730, 100);
    QTest::newRow("one pixel past the right") << QPoint(731, 100) << screen << QPoint(20, 60);
    QTest::newRow("bottom edge exactly on the display") << QPoint(100, 206) << screen << QPoint(100, 206);
    QTest::newRow("one pixel past the bottom") << QPoint(100, 207) << screen << QPoint(20, 60);
    QTest::newRow("on a second display") << QPoint(1500, 100) << screen << QPoint(20, 60);
    QTest::newRow("far right, no wrap-around") << QPoint(32700, 100) << screen << QPoint(20, 60);
}

void TestPrefsFile::placesMainWindow()
{
    QFETCH(QPoint, saved);
    QFETCH(QSize, display);
    QFETCH(QPoint, placed);
    QCOMPARE(PrefsFile::placeMainWindow(saved, QSize(550, 594), display), placed);
}

QTEST_GUILESS_MAIN(TestPrefsFile)
#include "tst_prefs_file.moc"
