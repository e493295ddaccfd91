// The prime file as data: fixture files read and written, a damaged list kept
// up to its first fault and no further, only a regular file read, saves that
// fail for real leaving the old file whole, and a round trip of the primes up
// to ten million.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <optional>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "named_pipe.h"
#include "prime_file.h"
#include "primes.h"

namespace {

const QByteArray label = "Nombre de Nombres Premiers";
constexpr const char* childFlag = "--write-under-size-limit";

// Every prime up to bound (the seed primes for a bound up to 7).
engines::PrimeList primesUpTo(std::uint64_t bound)
{
    engines::PrimeList primes;
    primes.clear();
    for (const std::uint64_t seed : engines::PrimeSeed)
        primes.push_back(seed);
    std::atomic<bool> stop{false};
    engines::NbresPremCalc(primes, bound, stop);
    return primes;
}

std::vector<std::uint64_t> elements(const engines::PrimeList& primes)
{
    std::vector<std::uint64_t> out;
    for (const std::uint64_t p : primes)
        out.push_back(p);
    return out;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString outcomeName(PrimeFile::ReadOutcome outcome)
{
    switch (outcome) {
    case PrimeFile::ReadOutcome::Valid:
        return QStringLiteral("Valid");
    case PrimeFile::ReadOutcome::NothingRead:
        return QStringLiteral("NothingRead");
    case PrimeFile::ReadOutcome::NotPrimes:
        return QStringLiteral("NotPrimes");
    case PrimeFile::ReadOutcome::ReadError:
        return QStringLiteral("ReadError");
    }
    return QString();
}

// The outcome, the bar's maximum and, for a kept list, its primes, one text
// per line as in the fixtures' expected.txt.
QString described(const PrimeFile::ReadResult& result, const PrimeFile::Progress& progress)
{
    QString text = outcomeName(result.outcome) + QStringLiteral("\nmaximum ")
                   + QString::number(progress.maximum.load()) + QStringLiteral("\n");
    if (result.outcome == PrimeFile::ReadOutcome::Valid) {
        QStringList numbers;
        for (const std::uint64_t p : elements(result.primes))
            numbers.append(QString::number(p));
        text += numbers.join(QLatin1Char(' ')) + QStringLiteral("\n");
    }
    return text;
}

// The child of failsUnderAFileSizeLimit: writes the primes up to a million
// (about 600 kB of text) with the file size limited; 0 when written, 1 when not.
int writeUnderSizeLimit(const char* path, const char* limitText)
{
    std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails with EFBIG
    const auto limit = static_cast<rlim_t>(std::strtoull(limitText, nullptr, 10));
    const rlimit fileSize{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
        return 2;
    PrimeFile::Progress progress;
    return PrimeFile::write(QString::fromLocal8Bit(path), primesUpTo(1'000'000), 10, label, progress) ? 0 : 1;
}

QStringList caseFolders(const QString& kind)
{
    return QDir(QFINDTESTDATA(QStringLiteral("data/") + kind)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QString casePath(const QString& kind, const QString& name, const QString& file)
{
    return QFINDTESTDATA(QStringLiteral("data/%1/%2/%3").arg(kind, name, file));
}

// The numbers in the file's written form, ten to a line, under a header.
QByteArray fileText(const std::vector<std::uint64_t>& numbers)
{
    QByteArray text = label + " : " + QByteArray::number(static_cast<qulonglong>(numbers.size())) + "\n";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i != 0)
            text += i % 10 == 0 ? '\n' : '\t';
        text += QByteArray::number(static_cast<qulonglong>(numbers[i]));
    }
    return text + "\n";
}

} // namespace

class TstPrimeFile : public QObject {
    Q_OBJECT

private slots:
    void readsFixtures_data();
    void readsFixtures();
    void keepsThePrimesBeforeTheFirstFault_data();
    void keepsThePrimesBeforeTheFirstFault();
    void writesFixtures_data();
    void writesFixtures();
    void readsOnlyARegularFile_data();
    void readsOnlyARegularFile();
    void failsUnderAFileSizeLimitLeavingTheOldFile();
    void failsInAnUnwritableFolder();
    void roundTripsThePrimesToTenMillion();
};

void TstPrimeFile::readsFixtures_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : caseFolders(QStringLiteral("read")))
        QTest::newRow(qPrintable(name)) << name;
}

void TstPrimeFile::readsFixtures()
{
    QFETCH(QString, name);
    const QString input = casePath(QStringLiteral("read"), name, QStringLiteral("input.txt"));
    const QString expected = QString::fromUtf8(contents(casePath(QStringLiteral("read"), name, QStringLiteral("expected.txt"))));

    PrimeFile::Progress progress;
    const PrimeFile::ReadResult fromFile = PrimeFile::read(input, progress);
    QCOMPARE(described(fromFile, progress), expected);

    // Byte by byte: every place where a piece of the file can end.
    PrimeFile::Progress byteProgress;
    PrimeFile::Reader reader(byteProgress);
    const QByteArray bytes = contents(input);
    for (const char byte : bytes) {
        if (!reader.feed(&byte, 1))
            break;
    }
    QCOMPARE(described(reader.finish(), byteProgress), expected);
}

void TstPrimeFile::keepsThePrimesBeforeTheFirstFault_data()
{
    // The primes to two million: more text than the reader takes in one piece,
    // and a fault in the second piece, past the sieve's first batches.
    const std::vector<std::uint64_t> primes = elements(primesUpTo(2'000'000));
    const QByteArray whole = fileText(primes);
    QVERIFY(whole.size() > (1 << 20));
    const std::size_t at = 140'003;   // inside a line, between two TABs

    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::size_t>("kept");

    // Cut inside the number at index `at`, as an interrupted copy leaves a file.
    const qsizetype numberStart = whole.indexOf("\t" + QByteArray::number(static_cast<qulonglong>(primes[at])) + "\t") + 1;
    QTest::newRow("cut in a number") << whole.left(numberStart + 3) << at;
    QTest::newRow("a number appended") << whole + "12345\n" << primes.size();
    std::vector<std::uint64_t> damaged = primes;
    damaged[at] += 1;
    QTest::newRow("a composite") << fileText(damaged) << at;
    damaged = primes;
    damaged.erase(damaged.begin() + at);
    QTest::newRow("a prime missing") << fileText(damaged) << at;
    damaged = primes;
    damaged.insert(damaged.begin() + at, primes[at]);
    QTest::newRow("a duplicate") << fileText(damaged) << at + 1;
}

void TstPrimeFile::keepsThePrimesBeforeTheFirstFault()
{
    QFETCH(QByteArray, text);
    QFETCH(std::size_t, kept);
    std::vector<std::uint64_t> expected = elements(primesUpTo(2'000'000));
    expected.resize(kept);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("primes.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }
    PrimeFile::Progress progress;
    const PrimeFile::ReadResult fromFile = PrimeFile::read(path, progress);
    QCOMPARE(outcomeName(fromFile.outcome), QStringLiteral("Valid"));
    QCOMPARE(fromFile.primes.size(), kept);
    QVERIFY(elements(fromFile.primes) == expected);

    // Seven bytes at a time: pieces end inside numbers, before and after the fault.
    PrimeFile::Progress pieceProgress;
    PrimeFile::Reader reader(pieceProgress);
    for (qsizetype i = 0; i < text.size(); i += 7) {
        if (!reader.feed(text.constData() + i, static_cast<std::size_t>(std::min<qsizetype>(7, text.size() - i))))
            break;
    }
    const PrimeFile::ReadResult inPieces = reader.finish();
    QCOMPARE(outcomeName(inPieces.outcome), QStringLiteral("Valid"));
    QVERIFY(elements(inPieces.primes) == expected);
}

void TstPrimeFile::writesFixtures_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : caseFolders(QStringLiteral("write")))
        QTest::newRow(qPrintable(name)) << name;
}

void TstPrimeFile::writesFixtures()
{
    QFETCH(QString, name);
    // input.txt: the primes per line, then the bound of the list.
    const QList<QByteArray> settings = contents(casePath(QStringLiteral("write"), name, QStringLiteral("input.txt"))).split('\n');
    const int perLine = settings.at(0).toInt();
    const engines::PrimeList primes = primesUpTo(settings.at(1).toULongLong());

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PrimeFile::Progress progress;
    QVERIFY(PrimeFile::write(buffer, primes, perLine, label, progress));
    QCOMPARE(buffer.data(), contents(casePath(QStringLiteral("write"), name, QStringLiteral("expected.txt"))));
    // Under 500 primes the bar follows every number, up to the last index.
    QCOMPARE(progress.maximum.load(), primes.size());
    QCOMPARE(progress.value.load(), primes.size() - 1);
}

void TstPrimeFile::readsOnlyARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("folder") << "folder" << "ReadError";
    QTest::newRow("missing") << "missing" << "ReadError";
    // Opened, it would wait for a writer for ever.
    QTest::newRow("named pipe") << "pipe" << "ReadError";
    QTest::newRow("link to a named pipe") << "link to pipe" << "ReadError";
    QTest::newRow("device") << "device" << "ReadError";
    QTest::newRow("link to a prime file") << "link to file" << "Valid";
}

void TstPrimeFile::readsOnlyARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, outcome);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("primes.txt"));
    {
        QFile primes(file);
        QVERIFY(primes.open(QIODevice::WriteOnly));
        primes.write(label + " : 4\n2\t3\t5\t7\n");
    }
    const QString pipePath = dir.filePath(QStringLiteral("pipe"));
    std::optional<TestSupport::NamedPipe> pipe;
    if (kind.contains(QLatin1String("pipe"))) {
        pipe.emplace(pipePath);
        QVERIFY(pipe->made());
    }
    QString path = dir.filePath(QStringLiteral("missing.txt"));
    if (kind == QLatin1String("folder"))
        path = dir.path();
    else if (kind == QLatin1String("pipe"))
        path = pipePath;
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/null");
    else if (kind.startsWith(QLatin1String("link to"))) {
        path = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(kind.endsWith(QLatin1String("pipe")) ? pipePath : file, path));
    }

    PrimeFile::Progress progress;
    const PrimeFile::ReadResult result = PrimeFile::read(path, progress);
    QCOMPARE(outcomeName(result.outcome), outcome);
    if (pipe)
        QVERIFY(pipe->stillThere());
}

void TstPrimeFile::failsUnderAFileSizeLimitLeavingTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("primes.txt"));
    const QByteArray old = label + " : 4\n2\t3\t5\t7\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }

    const auto writeWithLimit = [&](const QString& limit) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag), path, limit});
        if (!child.waitForFinished(60'000) || child.exitStatus() != QProcess::NormalExit)
            return -1;
        return child.exitCode();
    };

    QCOMPARE(writeWithLimit(QStringLiteral("65536")), 1);
    QCOMPARE(contents(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("primes.txt")});

    // The same child without the limit biting replaces the file.
    QCOMPARE(writeWithLimit(QStringLiteral("1073741824")), 0);
    QVERIFY(contents(path).startsWith(label + " : 78498\n2\t3\t5\t7\t11\t"));
}

void TstPrimeFile::failsInAnUnwritableFolder()
{
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/primes.txt");
    const QByteArray old = label + " : 4\n2\t3\t5\t7\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const QString target = geteuid() == 0 ? QStringLiteral("/proc/primes.txt") : path;   // root writes anywhere else

    PrimeFile::Progress progress;
    QVERIFY(!PrimeFile::write(target, primesUpTo(1000), 10, label, progress));
    QCOMPARE(contents(path), old);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TstPrimeFile::roundTripsThePrimesToTenMillion()
{
    const engines::PrimeList primes = primesUpTo(10'000'000);
    QCOMPARE(primes.size(), std::uint64_t{664'579});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("primes.txt"));

    PrimeFile::Progress saving;
    QVERIFY(PrimeFile::write(path, primes, 10, label, saving));
    const std::uint64_t step = primes.size() / 500;
    QCOMPARE(saving.value.load(), (primes.size() - 1) / step * step);

    PrimeFile::Progress loading;
    const PrimeFile::ReadResult result = PrimeFile::read(path, loading);
    QCOMPARE(result.outcome, PrimeFile::ReadOutcome::Valid);
    QVERIFY(elements(result.primes) == elements(primes));
    QCOMPARE(loading.maximum.load(), primes.size());
    QCOMPARE(loading.value.load(), (primes.size() - 1) / step * step);
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], childFlag) == 0)
        return writeUnderSizeLimit(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TstPrimeFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prime_file.moc"
