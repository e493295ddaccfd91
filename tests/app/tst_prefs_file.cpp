// The preferences file as data: reading fixture files over the defaults, the
// exact written form.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <cstdio>
#include <ctime>

#include "cpu_time.h"
#include "failing_device.h"
#include "fakes.h"
#include "prefs_file.h"
#include "trickle_device.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro; the branch below asks through __has_feature, which
// needs an #if of its own, because a preprocessor without that operator could not parse the call.
#define HEAP_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_UNDER_ASAN 1
#endif
#endif
#ifdef HEAP_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

// The reader's defaults as App sets them with the French texts, for a launch
// on 2024-03-10 at noon and a main window of 550 x 594.
PrefsFile::Settings defaults()
{
    // The launch date has to be a valid one that no fixture line needs to supply: tests that
    // expect a date to be refused recognise it by finding this noon still in place.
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
    // QFINDTESTDATA looks for the file near the test's source and build directories, so the test
    // does not depend on the directory it is started from.
    QFile file(QFINDTESTDATA(QStringLiteral("data/prefs/") + name));
    // Aborting matters here: if a missing file came back as empty bytes, reading it would give
    // plain defaults and the failure would show up as a puzzling difference, or not at all.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Runs the two halves of reading in order: the device is split into lines, then the lines are
// applied to a copy of the starting settings. The caller's settings stay as they were.
PrefsFile::Settings readFrom(QIODevice& device, PrefsFile::Settings s = defaults())
{
    QStringList lines;
    // A device that is meant to fail cannot go through this helper, since a false result ends the
    // whole run; such a test calls readLines itself.
    if (!PrefsFile::readLines(device, lines))
        qFatal("reading failed");
    PrefsFile::apply(s, lines);
    return s;
}

// The bytes are taken by value because QBuffer wants a pointer to a QByteArray it may modify, and
// that array must outlive the buffer. The parameter does both.
PrefsFile::Settings read(QByteArray bytes, PrefsFile::Settings s = defaults())
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readFrom(buffer, s);
}

// The bytes the program has taken from the heap and not given back.
qint64 heapInUse()
{
#ifdef HEAP_UNDER_ASAN
    // Under the sanitizer its own allocator serves malloc, so the C library's counters would not
    // see the program's blocks.
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    // Large blocks are mapped outside the ordinary heap and counted in hblkhd, not in uordblks.
    // Without the second term a reader holding the whole of a big file could go unnoticed.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#endif
}

// A file that is never held anywhere: a head, a byte repeated count times,
// a tail, made up as they are read. Each read notes how much more of the heap
// is in use than when the device was opened, so a reader that keeps what it
// has read shows at once.
class MadeUpFile final : public QIODevice {
public:
    MadeUpFile(QByteArray head, char fill, qint64 count, QByteArray tail)
        : head_(std::move(head)), tail_(std::move(tail)), fill_(fill), count_(count)
    {
    }
    qint64 size() const override { return head_.size() + count_ + tail_.size(); }
    // The base is measured before the device opens, so whatever is allocated from then on counts
    // as growth. Unbuffered keeps QIODevice from reading ahead into a buffer of its own, which
    // would add to the measured heap and let pos() differ from the place readData has to fill
    // from.
    bool open(OpenMode mode) override
    {
        base_ = heapInUse();
        return QIODevice::open(mode | QIODevice::Unbuffered);
    }
    // The most the heap grew by between opening and any read, or now.
    qint64 mostHeld()
    {
        // Measures once more, so that memory taken after the last read counts too. Call it while
        // the reader's result is still alive, or what that result holds is missed.
        note();
        return mostHeld_;
    }

protected:
    // Works out each byte from its offset alone. With a head of 27 bytes and a count of 67108864,
    // offsets 0 to 26 come from the head, 27 to 67108890 are the fill, and 67108891 is the first
    // byte of the tail. At the end the count is 0 and nothing is written.
    qint64 readData(char* data, qint64 maxSize) override
    {
        note();
        const qint64 at = pos();
        const qint64 count = std::min(maxSize, size() - at);
        for (qint64 i = 0; i < count; ++i) {
            const qint64 k = at + i;
            data[i] = k < head_.size() ? head_.at(k)
                      : k < head_.size() + count_ ? fill_
                                                  : tail_.at(k - head_.size() - count_);
        }
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Keeps a running maximum, so a peak seen at one read is not lost when the memory is given
    // back before the next.
    void note() { mostHeld_ = std::max(mostHeld_, heapInUse() - base_); }

    QByteArray head_;
    QByteArray tail_;
    char fill_;
    qint64 count_;
    qint64 base_ = 0;
    qint64 mostHeld_ = 0;
};

// A "Monnaie" line of exactly size bytes, its end not counted: the value is
// the byte fill repeated.
QByteArray currencyLine(qsizetype size, char fill = 'x')
{
    // The key with its separator is 12 bytes, so size must be at least 12. A line of 65536 bytes
    // carries a value of 65524.
    const QByteArray key = "Monnaie :@: ";
    return key + QByteArray(size - key.size(), fill);
}

QString currencyValue(qsizetype lineSize)
{
    // The 12 is the length of the key in currencyLine; the two must change together. It matches
    // lines made with the default fill.
    return QString(lineSize - 12, QLatin1Char('x'));
}

// A different date for every minute from 2000-01-01 00:00, in the written form.
void writeDate(char (&text)[20], int minute)
{
    // The array comes in by reference, so sizeof is its full 20 bytes: 19 characters and the
    // closing zero.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", 2000 + minute / 483840 % 100,
                  1 + minute / 40320 % 12, 1 + minute / 1440 % 28, minute / 60 % 24, minute % 60);
}

QByteArray dateText(int minute)
{
    char text[20];
    writeDate(text, minute);
    return text;
}

// The "Date Launch" lines of the first count minutes.
QByteArray dateLines(int count)
{
    const QByteArray key = "Date Launch :@: ";
    // A line is 36 bytes: 16 of key, 19 of date and the line end. The array starts uninitialized
    // because the loop fills exactly that many bytes for each line; a change to the key or the
    // date form must keep this sum right.
    QByteArray lines(count * (key.size() + 20), Qt::Uninitialized);
    char* at = lines.data();
    for (int minute = 0; minute < count; ++minute) {
        at = std::copy(key.cbegin(), key.cend(), at);
        char text[20];
        writeDate(text, minute);
        // Copies 19 of the 20 characters, leaving out the closing zero, which would otherwise land
        // in the data.
        at = std::copy_n(text, 19, at);
        *at++ = '\n';
    }
    return lines;
}

// Sets the zone of local time for the process (TZ) while it lives, and puts
// back the one before.
class LocalZone {
public:
    // The old value is saved in the initializers, before the body overwrites it. Whether there was
    // one is kept apart, because qgetenv gives an empty array both for an unset variable and for
    // an empty one.
    explicit LocalZone(const QByteArray& zone) : before_(qgetenv("TZ")), hadOne_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library take up the new TZ now; changing the environment does not by itself
        // update the zone it has already loaded.
        tzset();
    }
    // Objects of this class may be nested if they end in reverse order, as a local one inside a
    // test does over the Paris zone held by the test object.
    ~LocalZone()
    {
        if (hadOne_)
            qputenv("TZ", before_);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly while another object still relies
    // on its own.
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray before_;
    bool hadOne_;
};

// "Date Launch" lines at the given hour of the last Sunday of March, a
// different one every second, year after year from 1981: in Paris the hour 2
// of those days was skipped, the hour 3 was lived.
QByteArray springForwardLines(int hour, int count)
{
    QByteArray lines;
    lines.reserve(count * 36);
    for (int i = 0; i < count; ++i) {
        // One hour's worth of seconds, 3600 lines, goes to each year, and after 57 years, 1981 to
        // 2037, the series starts again. So 205200 lines are different before the first repeat.
        const int year = 1981 + i / 3600 % 57;
        const QDate lastOfMarch(year, 3, 31);
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, and the remainder turns Sunday into 0.
        // In 2020 March 31 was a Tuesday, so the day is 31 - 2 = 29; when the 31st is itself a
        // Sunday, nothing is taken off.
        const int day = 31 - lastOfMarch.dayOfWeek() % 7;
        char text[40];
        std::snprintf(text, sizeof text, "Date Launch :@: %04d-03-%02d %02d:%02d:%02d\n", year, day, hour, i / 60 % 60,
                      i % 60);
        lines += text;
    }
    return lines;
}

} // namespace

class TestPrefsFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsOverDefaults_data();
    void readsOverDefaults();
    void writtenFormIsExact();
    void valueWithLineBreakStaysOnItsLine();
    void largeDamagedFileReadsQuickly_data();
    void largeDamagedFileReadsQuickly();
    void datesReadAsQtParsesThem_data();
    void datesReadAsQtParsesThem();
    void skippedLocalTimesAreRefusedQuickly();
    void readErrorKeepsTheLinesBefore();
    void readsLineByLine_data();
    void readsLineByLine();
    void bigDamagedFileReadsInLittleMemory();
    void languageRows_data();
    void languageRows();
    void placesMainWindow_data();
    void placesMainWindow();

private:
    // One set serves the whole test object and no test here resets it, so the checks for zero
    // beeps look at a count shared between rows.
    TestSupport::SeamFakes fakes_;
    // Optional, because the zone is to be set in initTestCase and not when the object is built. It
    // then stays in force until the test object is destroyed.
    std::optional<LocalZone> paris_;
};

// Dates are local times: read them where the clocks skip and repeat an hour.
void TestPrefsFile::initTestCase()
{
    paris_.emplace("Europe/Paris");
    // Half past two did not exist in Paris that day. If the zone's data were absent, local time
    // would have no such gap and the time would be valid, so the run stops here instead of failing
    // row by row later.
    QVERIFY2(!QDateTime(QDate(2020, 3, 29), QTime(2, 30)).isValid(), "no time zone data for Europe/Paris");
}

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
    // The whole chain is compared as bytes: fixture, lines, settings, written form. Where a row
    // names the same file twice, it also shows that writing undoes reading.
    QCOMPARE(PrefsFile::write(read(fixture(input))), fixture(expected));
    QCOMPARE(fakes_.beeper.count(), 0);
}

void TestPrefsFile::writtenFormIsExact()
{
    // Twenty lines in the fixed order, " :@: " between key and value, LF after
    // every line, UTF-8 without a byte-order mark.
    PrefsFile::Settings s = defaults();
    s.monnaie = QStringLiteral("livre sterling");
    // A character outside ASCII, so that the check further down can tell UTF-8 from a one-byte
    // encoding.
    s.monnaies = QStringLiteral("\u00e9cus");
    const QByteArray bytes = PrefsFile::write(s);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("Centimes :@: centimes\n"));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(bytes.count('\n'), 20);
    // An empty value still gets its line, with the blank after the separator kept.
    QVERIFY(bytes.contains("\nFichier Nbres 1ers :@: \nNbre Nb Prem par Lignes :@: 10\n"));
    // The literal is cut in two because a hex escape takes as many hex digits as follow, and the c
    // of "cus" would be read as one.
    QVERIFY(bytes.contains("\nMonnaies :@: \xC3\xA9" "cus\n"));
}

void TestPrefsFile::valueWithLineBreakStaysOnItsLine()
{
    PrefsFile::Settings s = defaults();
    s.monnaie = QStringLiteral("eu\nro");
    // If the break were written as it is, the rest would split off into a line of its own. The
    // value also holds a complete setting, so the check on baseOrg shows that text inside a value
    // does not act as a key.
    s.centime = QStringLiteral("Base Org :@: 3\r\nx");
    s.primeFile = QStringLiteral("Racine\\tmp\\two\nlines.txt");
    const QByteArray bytes = PrefsFile::write(s);
    QCOMPARE(bytes.count('\n'), 20);

    const PrefsFile::Settings back = read(bytes);
    QCOMPARE(back.monnaie, QStringLiteral("eu ro"));
    // CR and LF are replaced one for one, hence two blanks.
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
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), size / 4);
    QTest::newRow("random bytes") << random;
    QTest::newRow("line ends only") << QByteArray(size, '\n');
    // A lone 0xE9 is not valid UTF-8. Here every line of five bytes needs a repair, which brings
    // out any cost paid per repaired line.
    QTest::newRow("one Latin-1 letter a line") << QByteArray("caf\xe9\n").repeated(size / 5);
    // In UTF-8 0xE9 opens a three-byte character, but here another opening byte follows it each
    // time, so no character is ever completed and no line ends before the junk does.
    QTest::newRow("one line of lead bytes") << QByteArray(size, '\xe9');
    QTest::newRow("lines of an unknown key") << QByteArray("Monaie :@: x\n").repeated(size / 13);
    QTest::newRow("impossible dates") << QByteArray("Date Launch :@: 2026-13-45 10:00:00\n").repeated(size / 36);
    QTest::newRow("the same date") << QByteArray("Date Launch :@: 2026-12-17 10:00:00\n").repeated(size / 36);
    // The 466033 lines stay below the 483840 minutes of one counted year, so no two are alike.
    // Unlike in the row before, remembering an earlier answer does not help.
    QTest::newRow("a different date on every line") << dateLines(size / 36);
}

void TestPrefsFile::largeDamagedFileReadsQuickly()
{
    QFETCH(QByteArray, junk);
    const double start = TestSupport::threadCpuMs();
    // The line end in front closes the junk's last line. Without it, the currency setting would be
    // glued to junk such as the lead bytes, which have no line end of their own.
    const PrefsFile::Settings s = read(junk + "\nMonnaie :@: livre\n");
    const double took = TestSupport::threadCpuMs() - start;
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    QCOMPARE(s.monnaie, QStringLiteral("livre"));
    QCOMPARE(fakes_.beeper.count(), 0);
}

// Every date the reader takes is the one Qt's parser of its form reads, and
// it refuses every date the parser refuses. The zone is Paris unless a row
// names another.
void TestPrefsFile::datesReadAsQtParsesThem_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("taken");
    const QByteArray paris = "Europe/Paris";
    // The flag passed as taken is checked twice by the test: first against Qt's parser, then
    // against the reader.
    const auto row = [&](const char* name, const char* value, bool taken, const QByteArray& zone) {
        QTest::newRow(name) << QString::fromLatin1(value) << zone << taken;
    };
    row("day alone", "2024-03-10", true, paris);
    row("minutes", "2024-03-10 12:34", true, paris);
    row("seconds", "2024-03-10 12:34:56", true, paris);
    row("leap day", "2024-02-29 10:00:00", true, paris);
    row("leap day of a century year divisible by 400", "2000-02-29", true, paris);
    row("no leap day in a common year", "2023-02-29 10:00:00", false, paris);
    row("no leap day in a century year", "1900-02-29", false, paris);
    row("day 31 of a 30-day month", "2024-04-31 10:00", false, paris);
    row("month 13", "2024-13-01", false, paris);
    row("month 0", "2024-00-10", false, paris);
    row("day 0", "2024-03-00", false, paris);
    row("last second of a day", "2024-03-10 23:59:59", true, paris);
    row("24:00", "2024-03-10 24:00", false, paris);
    row("24:00:00", "2024-03-10 24:00:00", false, paris);
    row("minute 60", "2024-03-10 12:60", false, paris);
    row("second 60", "2024-03-10 23:59:60", false, paris);
    // The clocks went from 02:00 straight to 03:00 on this day, so these rows close in on the gap
    // from both sides.
    row("last second before the skipped hour", "2020-03-29 01:59:59", true, paris);
    row("skipped hour, its start", "2020-03-29 02:00:00", false, paris);
    row("skipped hour, minutes", "2020-03-29 02:30", false, paris);
    row("skipped hour, its last second", "2020-03-29 02:59:59", false, paris);
    row("first time after the skipped hour", "2020-03-29 03:00:00", true, paris);
    row("the day of the skipped hour alone", "2020-03-29", true, paris);
    row("skipped hour of a year to come", "2100-03-28 02:30:00", false, paris);
    row("skipped hour of 1976", "1976-03-28 01:30:00", false, paris);
    row("skipped hours of 1940", "1940-06-14 23:30:00", false, paris);
    // The hour from 02:00 was lived twice, first in summer time and then in winter time. Both
    // readings are valid, and the reader has to pick the same one as Qt's parser.
    row("repeated hour, its start", "2020-10-25 02:00:00", true, paris);
    row("repeated hour, minutes", "2020-10-25 02:30", true, paris);
    row("first time after the repeated hour", "2020-10-25 03:00:00", true, paris);
    row("the change from the mean time of Paris", "1911-03-11 00:00:00", true, paris);
    row("year 0", "0000-01-01", false, paris);
    row("first day of year 1", "0001-01-01 00:00:00", true, paris);
    row("the last second of year 9999", "9999-12-31 23:59:59", true, paris);
    row("just before 1970", "1969-12-31 23:59:59", true, paris);
    // The largest signed 32-bit count of seconds falls on 03:14:07 UTC, which is 04:14:07 in
    // Paris. This is the second after it.
    row("past the 32-bit seconds", "2038-01-19 04:14:08", true, paris);
    row("a form's length, not its separators", "2024/03/10", false, paris);
    row("T between day and time", "2024-03-10T12:34:56", false, paris);
    // The leading blank and the one-digit minute together make 16 characters, so the length fits
    // the form with minutes and the refusal has to come from the fields themselves.
    row("a blank ahead", " 2024-03-10 12:3", false, paris);
    row("a sign in a field", "2024-+3-10", false, paris);
    row("another length", "2024-03-10 12", false, paris);
    row("the skipped hour elsewhere is lived", "2020-03-29 02:30:00", true, "UTC");
    // Clocks there move by 30 minutes, from 02:00 to 02:30, so a check that assumes gaps of a full
    // hour would go wrong here.
    row("a half-hour skipped", "2020-10-04 02:15", false, "Australia/Lord_Howe");
    // Midnight did not exist on this day, yet the date alone is accepted. The time it is given is
    // compared with the one the parser gives.
    row("skipped midnight, the day alone", "2018-11-04", true, "America/Sao_Paulo");
    row("skipped midnight, with its time", "2018-11-04 00:30", false, "America/Sao_Paulo");
    row("a skipped day", "2011-12-30", false, "Pacific/Apia");
    row("the day after the skipped one", "2011-12-31", true, "Pacific/Apia");
}

void TestPrefsFile::datesReadAsQtParsesThem()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, zone);
    QFETCH(bool, taken);
    // Covers the parser and the reader alike, and gives Paris back on every way out, the early
    // return included.
    const LocalZone here(zone);
    // The length alone picks the form: 10, 16, or anything else as the full one. A value of 13
    // characters is thus tried against the full form, which refuses it.
    const QString format = value.size() == 10   ? QStringLiteral("yyyy-MM-dd")
                           : value.size() == 16 ? QStringLiteral("yyyy-MM-dd HH:mm")
                                                : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime parsed = QDateTime::fromString(value, format);
    QCOMPARE(parsed.isValid(), taken);   // the row is what it says, and the zone is there

    PrefsFile::Settings s = defaults();
    // Cleared first, so that a valid date afterwards can only come from the line applied. With the
    // default left in, a refused value would look like a taken one.
    s.dateLaunch = QDateTime();
    PrefsFile::apply(s, {QStringLiteral("Date Launch :@: ") + value});
    QCOMPARE(s.dateLaunch.isValid(), taken);
    if (!taken)
        return;
    QCOMPARE(s.dateLaunch.timeSpec(), parsed.timeSpec());
    QCOMPARE(s.dateLaunch.date(), parsed.date());
    QCOMPARE(s.dateLaunch.time(), parsed.time());
    // In a repeated hour both passes share the same date and clock time; the offset and the
    // milliseconds are what tell them apart.
    QCOMPARE(s.dateLaunch.offsetFromUtc(), parsed.offsetFromUtc());
    QCOMPARE(s.dateLaunch.toMSecsSinceEpoch(), parsed.toMSecsSinceEpoch());
}

// Refusing a date costs about what taking one does: a flood of local times
// the clocks skipped reads nearly as quickly as one of times that were lived.
void TestPrefsFile::skippedLocalTimesAreRefusedQuickly()
{
    const int count = 100000;   // 3.4 MiB
    const QByteArray tail = "Monnaie :@: livre\n";
    const QByteArray lived = springForwardLines(3, count) + tail;
    const QByteArray skipped = springForwardLines(2, count) + tail;

    double start = TestSupport::threadCpuMs();
    PrefsFile::Settings s = read(lived);
    const double livedMs = TestSupport::threadCpuMs() - start;
    // The last line has index 99999: 27 full years of 3600 lines lead to 2008, and the 2799
    // seconds left over are 46 minutes and 39 seconds.
    QCOMPARE(s.dateLaunch, QDateTime(QDate(2008, 3, 30), QTime(3, 46, 39)));

    start = TestSupport::threadCpuMs();
    // Starts again from fresh defaults, so the date taken in the first run cannot hide a wrong
    // result in this one.
    s = read(skipped);
    const double skippedMs = TestSupport::threadCpuMs() - start;
    QCOMPARE(s.dateLaunch, defaults().dateLaunch);
    QCOMPARE(s.monnaie, QStringLiteral("livre"));
    // The bound is relative, so it holds on slow and fast machines alike, and the fixed 100 ms
    // absorbs noise when the lived run is short. With 50 ms for the lived times, the limit is 300
    // ms.
    QVERIFY2(skippedMs < 4 * livedMs + 100,
             qPrintable(QStringLiteral("skipped times %1 ms, lived ones %2 ms").arg(skippedMs).arg(livedMs)));
}

void TestPrefsFile::readErrorKeepsTheLinesBefore()
{
    const QByteArray bytes = "Base Org :@: 3\nMonnaie :@: x\n";
    // The first line is 14 characters and its line end, so the limit is 15: exactly one complete
    // line lies before it.
    TestSupport::FailingDevice device(bytes, bytes.indexOf('\n') + 1);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QStringList lines;
    QVERIFY(!PrefsFile::readLines(device, lines));
    QCOMPARE(lines, QStringList{QStringLiteral("Base Org :@: 3")});

    TestSupport::FailingDevice whole(bytes, bytes.size());
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // Emptied so that the count of two comes from this read alone.
    lines.clear();
    QVERIFY(PrefsFile::readLines(whole, lines));
    QCOMPARE(lines.size(), 2);
}

// Rows read over the defaults (currency "euro", Base Org 14, Base Dest 0),
// each through one read of the whole and through reads of a few bytes.
void TestPrefsFile::readsLineByLine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("monnaie");
    QTest::addColumn<int>("baseOrg");
    QTest::addColumn<int>("baseDest");
    QTest::addColumn<QDateTime>("dateLaunch");
    const qsizetype longest = 64 * 1024;
    const QString euro = QStringLiteral("euro");
    const QString livre = QStringLiteral("livre");
    const QDateTime launch = defaults().dateLaunch;

    // A damaged line is passed by: its key keeps what it had.
    QTest::newRow("line of 64 KiB + 1 skipped, the lines around it read")
        << "Base Org :@: 3\n" + currencyLine(longest + 1) + "\nBase Dest :@: 5\n" << euro << 3 << 5 << launch;
    QTest::newRow("line of 64 KiB taken") << "Base Org :@: 3\n" + currencyLine(longest) + "\nBase Dest :@: 5\n"
                                          << currencyValue(longest) << 3 << 5 << launch;
    QTest::newRow("line of 64 KiB ended by CR LF taken")
        << "Base Org :@: 3\r\n" + currencyLine(longest) + "\r\nBase Dest :@: 5\r\n" << currencyValue(longest) << 3 << 5
        << launch;
    // The line end takes one CR with its LF. The other CR belongs to the line and brings it to
    // 65537 bytes, one over the limit.
    QTest::newRow("a CR that is not part of the line end counts")
        << currencyLine(longest) + "\r\r\nBase Dest :@: 5\n" << euro << 14 << 5 << launch;
    QTest::newRow("line of 64 KiB + 1 without a final line end skipped")
        << "Base Org :@: 3\n" + currencyLine(longest + 1) << euro << 3 << 0 << launch;
    QTest::newRow("line of 64 KiB without a final line end taken")
        << "Base Org :@: 3\n" + currencyLine(longest) << currencyValue(longest) << 3 << 0 << launch;
    // 12 bytes of key, 32762 characters of two bytes and an x make 65537 bytes, though only 32775
    // characters. A limit on characters would let the line through.
    QTest::newRow("the limit counts bytes, not characters")
        << "Monnaie :@: " + QByteArray("\xC3\xA9").repeated((longest - 12) / 2) + "x\nBase Org :@: 3\n"
        << euro << 3 << 0 << launch;
    QTest::newRow("bytes that are not UTF-8 count")
        << "Base Org :@: 3\n" + currencyLine(longest + 1, '\xff') + "\n" << euro << 3 << 0 << launch;
    QTest::newRow("an earlier good line stands")
        << "Monnaie :@: livre\n" + currencyLine(longest + 1) + "\nBase Org :@: 3\n" << livre << 3 << 0 << launch;
    QTest::newRow("a later good line wins")
        << currencyLine(longest + 1) + "\nMonnaie :@: livre\n" << livre << 14 << 0 << launch;
    // The long Base Org line must not undo the 3 before it, and the 1 MiB line has no separator at
    // all. The last setting, without a line end, shows that reading carries on behind both.
    QTest::newRow("long lines of other keys and of no key skipped")
        << "Base Org :@: 3\nBase Org :@: " + QByteArray(longest, '9') + "\n" + QByteArray(1024 * 1024, 'z')
               + "\nBase Dest :@: 5"
        << euro << 3 << 5 << launch;

    // Lines of normal length read as they always have.
    QTest::newRow("last value of a repeated key wins")
        << QByteArray("Monnaie :@: a\nBase Org :@: 3\nMonnaie :@: livre\nBase Org :@: 4\n") << livre << 4 << 0
        << launch;
    QTest::newRow("no final line end") << QByteArray("Base Org :@: 3\nMonnaie :@: livre") << livre << 3 << 0 << launch;
    QTest::newRow("a CR alone ends no line")
        << QByteArray("Monnaie :@: a\rBase Org :@: 7\n") << QStringLiteral("a\rBase Org :@: 7") << 14 << 0 << launch;
    QTest::newRow("final CR without LF dropped")
        << QByteArray("Base Org :@: 3\r\nMonnaie :@: livre\r") << livre << 3 << 0 << launch;
    // The order of the repairs matters: with the bad byte gone first, the CR stands right before
    // the LF and goes as part of the line end.
    QTest::newRow("bad byte between CR and LF dropped, then the CR")
        << QByteArray("Monnaie :@: livre\r\xC3\nBase Org :@: 3\n") << livre << 3 << 0 << launch;
    // The second mark stays as a character at the front of its key, which then matches no known
    // key, so Base Dest keeps its 0.
    QTest::newRow("byte-order mark skipped at the start, a character elsewhere")
        << QByteArray("\xEF\xBB\xBF" "Base Org :@: 3\n\xEF\xBB\xBF" "Base Dest :@: 5\n") << euro << 3 << 0 << launch;
    QTest::newRow("two-byte character and repaired key")
        << QByteArray("Mon\xFFnaie :@: \xC3\xA9" "cu\nBase Org :@: 3\n") << QStringLiteral("\u00e9" "cu") << 3 << 0
        << launch;

    // A key that may refuse a value: the last value it takes wins, however
    // many lines come after it or before it.
    const QByteArray badDates = QByteArray(dateLines(20000)).replace("-01-", "-13-");   // all different
    const auto date = [](int minute) {
        return QDateTime::fromString(QString::fromLatin1(dateText(minute)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    QTest::newRow("a good date stands behind many bad ones")
        << "Date Launch :@: " + dateText(7) + '\n' + badDates << euro << 14 << 0 << date(7);
    // The cut at 1000 bytes leaves 27 whole lines and 28 bytes of another, whose date breaks off
    // after the first digit of the hour. That stump must be refused as well.
    QTest::newRow("the last of many good dates wins") << dateLines(20000) + badDates.left(1000) << euro << 14 << 0
                                                      << date(19999);
}

void TestPrefsFile::readsLineByLine()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, monnaie);
    QFETCH(int, baseOrg);
    QFETCH(int, baseDest);
    QFETCH(QDateTime, dateLaunch);
    QVERIFY(dateLaunch.isValid());
    // 0 stands for the plain buffer. Reads of one byte part every CR from its LF and every
    // two-byte character; 7 and 4093 do not divide 65536, so the cuts fall at shifting places in
    // the long lines.
    for (const qint64 most : {qint64(0), qint64(1), qint64(7), qint64(4093)}) {
        QBuffer whole(&input);
        TestSupport::TrickleDevice trickle(input, most);
        // The cast gives both branches the common base type; QBuffer and TrickleDevice have no
        // direct conversion to each other.
        QIODevice& device = most == 0 ? static_cast<QIODevice&>(whole) : trickle;
        QVERIFY(device.open(QIODevice::ReadOnly));
        const PrefsFile::Settings s = readFrom(device);
        const QString how =
            most == 0 ? QStringLiteral(" (read whole)") : QStringLiteral(" (read %1 bytes at a time)").arg(most);
        // The value may be 64 KiB long, so the message shows just its first 40 characters,
        // together with the read size that failed.
        QVERIFY2(s.monnaie == monnaie, qPrintable(s.monnaie.left(40) + how));
        QVERIFY2(s.baseOrg == baseOrg, qPrintable(QString::number(s.baseOrg) + how));
        QVERIFY2(s.baseDest == baseDest, qPrintable(QString::number(s.baseDest) + how));
        QVERIFY2(s.dateLaunch == dateLaunch, qPrintable(s.dateLaunch.toString(Qt::ISODate) + how));
        // No row sets this key, so a change here would mean that a damaged line had leaked into
        // another setting.
        QCOMPARE(s.centime, QStringLiteral("centime"));
    }
}

// A 64 MiB currency line between good ones: the reader holds a few of its
// pieces at a time, never the line nor the file.
void TestPrefsFile::bigDamagedFileReadsInLittleMemory()
{
    MadeUpFile file("Base Org :@: 3\nMonnaie :@: ", 'x', 64 * 1024 * 1024, "\nCentime :@: cent\n");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines;
    QVERIFY(PrefsFile::readLines(file, lines));
    // Taken while the lines are still held and before they are applied: what readLines returns
    // counts, what apply allocates does not.
    const qint64 held = file.mostHeld();
    // A sixteenth of the long line: enough room for working buffers, far too little for a reader
    // that keeps the line.
    QVERIFY2(held < 4 * 1024 * 1024, qPrintable(QStringLiteral("held %1 bytes").arg(held)));

    PrefsFile::Settings s = defaults();
    PrefsFile::apply(s, lines);
    // The long line is over the 64 KiB limit, so the currency keeps its default, while the
    // settings on both sides of it are taken.
    QCOMPARE(s.monnaie, QStringLiteral("euro"));
    QCOMPARE(s.baseOrg, 3);
    QCOMPARE(s.centime, QStringLiteral("cent"));
}

void TestPrefsFile::languageRows_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("row");
    QTest::newRow("en") << "en" << 0;
    QTest::newRow("fr in capitals") << "FR" << 1;
    QTest::newRow("ch be") << "Ch Be" << 2;
    // Case is ignored but blanks are not trimmed; -1 is the answer for any code that does not
    // match.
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
    // One bad coordinate discards both: the left edge of 300 would have fitted, yet the window
    // goes to (20, 60).
    QTest::newRow("top below 20") << QPoint(300, 0) << screen << QPoint(20, 60);
    // The limits follow from the window of 550 x 594: 1280 - 550 = 730 across and, two rows down,
    // 800 - 594 = 206 from the top. Touching the edge still counts as fitting.
    QTest::newRow("right edge exactly on the display") << QPoint(730, 100) << screen << QPoint(730, 100);
    QTest::newRow("one pixel past the right") << QPoint(731, 100) << screen << QPoint(20, 60);
    QTest::newRow("bottom edge exactly on the display") << QPoint(100, 206) << screen << QPoint(100, 206);
    QTest::newRow("one pixel past the bottom") << QPoint(100, 207) << screen << QPoint(20, 60);
    QTest::newRow("on a second display") << QPoint(1500, 100) << screen << QPoint(20, 60);
    // 32700 + 550 is 33250, more than a signed 16-bit number holds. A sum kept in 16 bits would
    // turn negative and seem to fit.
    QTest::newRow("far right, no wrap-around") << QPoint(32700, 100) << screen << QPoint(20, 60);
}

void TestPrefsFile::placesMainWindow()
{
    QFETCH(QPoint, saved);
    QFETCH(QSize, display);
    QFETCH(QPoint, placed);
    QCOMPARE(PrefsFile::placeMainWindow(saved, QSize(550, 594), display), placed);
}

// Runs with a core application and no GUI, so the tests need no display. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPrefsFile)
#include "tst_prefs_file.moc"
