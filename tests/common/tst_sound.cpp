#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fakes.h"
#include "fncts_sound.h"
#include "sound.h"

using TestSupport::FakeSound;
using TestSupport::ManualTickSource;
using TestSupport::SeamFakes;

namespace {

// The child's flag: it loads the sound named after it, plays it and ends.
constexpr const char* endWhileLoadingFlag = "--end-while-loading";

// A mono 16-bit WAV of the given length at 8000 samples a second.
QByteArray silentWav(int milliseconds)
{
    const quint32 rate = 8000;
    const auto dataSize = quint32(quint64(rate) * 2 * quint64(milliseconds) / 1000);
    QByteArray wav;
    auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    put32(36 + dataSize);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);          // PCM
    put16(1);          // mono
    put32(rate);
    put32(rate * 2);   // byte rate
    put16(2);          // block align
    put16(16);         // bits per sample
    wav.append("data");
    put32(dataSize);
    wav.append(QByteArray(int(dataSize), '\0'));
    return wav;
}

} // namespace

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void init();
    void beepsWithTenTicksBetween_data();
    void beepsWithTenTicksBetween();
    void pauseWaitsOnTheTickClock();
    void burstOfFiftyThenOnePerTwelveTicks();
    void steadyElevenTicksDropsEverySecondAfterFifty();
    void failureHoldsTheCountFor132Ticks_data();
    void failureHoldsTheCountFor132Ticks();
    void nilSoundIsCountedNotPlayed();
    void waitLastsUntilTheSoundEnds_data();
    void waitLastsUntilTheSoundEnds();
    void clipboardGetsTheText();
    void wavLength_data();
    void wavLength();
    void realSoundWaitIsBounded();
    void endsWhileASoundIsNew();
    void samplesNoDeviceTakesEndAtOnce();

private:
    // The limiter keeps its state for the whole run; each test starts far
    // enough after the previous one for the count to have fallen to 0.
    std::int64_t start_ = 0;
};

void TestSound::init()
{
    start_ += 1'000'000;
}

void TestSound::beepsWithTenTicksBetween_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("beeps");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("three") << 3 << 3;
}

void TestSound::beepsWithTenTicksBetween()
{
    QFETCH(int, count);
    QFETCH(int, beeps);
    SeamFakes fakes;
    ManualTickSource clock(start_);
    clock.setAutoAdvance(1);

    Fncts::BeepNbT(count);

    QCOMPARE(fakes.beeper.count(), beeps);
    for (int i = 1; i < fakes.beeper.ticks.size(); ++i) {
        const std::int64_t gap = fakes.beeper.ticks[i] - fakes.beeper.ticks[i - 1];
        QVERIFY2(gap >= 10 && gap <= 12, qPrintable(QString::number(gap)));
    }
    if (beeps <= 1)
        QVERIFY(clock.now() - start_ < 10);   // no wait at all
}

void TestSound::pauseWaitsOnTheTickClock()
{
    ManualTickSource clock(start_);
    clock.setAutoAdvance(1);
    Fncts::Pause(0);
    QVERIFY(clock.now() - start_ <= 2);
    const std::int64_t before = clock.now();
    Fncts::Pause(25);
    QVERIFY(clock.now() - before >= 25);
    QVERIFY(clock.now() - before <= 28);
}

void TestSound::burstOfFiftyThenOnePerTwelveTicks()
{
    ManualTickSource clock(start_);
    FakeSound sound(100'000);   // still playing throughout: later calls play copies

    for (int i = 0; i < 51; ++i)
        Fncts::PlayT(&sound, false);
    QCOMPARE(sound.log->plays, 50);
    QCOMPARE(sound.log->copies, 49);

    clock.advance(11);
    Fncts::PlayT(&sound, false);
    QCOMPARE(sound.log->plays, 50);
    clock.advance(1);
    Fncts::PlayT(&sound, false);
    QCOMPARE(sound.log->plays, 51);
    Fncts::PlayT(&sound, false);
    QCOMPARE(sound.log->plays, 51);
}

void TestSound::steadyElevenTicksDropsEverySecondAfterFifty()
{
    ManualTickSource clock(start_);
    FakeSound sound(5);   // ended before the next call: plays itself, no copies
    QString pattern;
    for (int call = 0; call < 56; ++call) {
        const int before = sound.log->plays;
        Fncts::PlayT(&sound, false);
        pattern += sound.log->plays > before ? 'p' : '-';
        clock.advance(11);
    }
    QCOMPARE(pattern, QString(50, 'p') + "-p-p-p");
    QCOMPARE(sound.log->copies, 0);
}

void TestSound::failureHoldsTheCountFor132Ticks_data()
{
    QTest::addColumn<bool>("throws");
    QTest::newRow("copy refused") << false;
    QTest::newRow("playing throws") << true;
}

void TestSound::failureHoldsTheCountFor132Ticks()
{
    QFETCH(bool, throws);
    ManualTickSource clock(start_);
    FakeSound failing(100'000);
    if (throws) {
        failing.throwOnPlay = true;
    } else {
        failing.play();   // playing already, so PlayT needs a copy
        failing.cloneable = false;
    }
    FakeSound probe(1);

    for (int i = 0; i < 49; ++i)
        Fncts::PlayT(nullptr, false);
    Fncts::PlayT(&failing, false);   // the 50th: fails, reference pushed 120 ticks ahead
    QCOMPARE(failing.log->copies, 0);

    clock.advance(12);
    Fncts::PlayT(&probe, false);
    QCOMPARE(probe.log->plays, 0);
    clock.advance(131 - 12);
    Fncts::PlayT(&probe, false);
    QCOMPARE(probe.log->plays, 0);
    clock.advance(1);
    Fncts::PlayT(&probe, false);
    QCOMPARE(probe.log->plays, 1);
}

void TestSound::nilSoundIsCountedNotPlayed()
{
    ManualTickSource clock(start_);
    FakeSound sound(1);
    for (int i = 0; i < 50; ++i)
        Fncts::PlayT(nullptr, false);
    Fncts::PlayT(&sound, false);
    QCOMPARE(sound.log->plays, 0);
}

void TestSound::waitLastsUntilTheSoundEnds_data()
{
    QTest::addColumn<bool>("alreadyPlaying");
    QTest::addColumn<bool>("neverEnds");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    QTest::newRow("sound itself") << false << false << 40 << 45;
    QTest::newRow("copy over the sound") << true << false << 40 << 45;
    QTest::newRow("end never reported") << false << true << 40 + int(Sound::endMarginTicks)
                                        << 45 + int(Sound::endMarginTicks);
}

void TestSound::waitLastsUntilTheSoundEnds()
{
    QFETCH(bool, alreadyPlaying);
    QFETCH(bool, neverEnds);
    QFETCH(int, least);
    QFETCH(int, most);
    ManualTickSource clock(start_);
    FakeSound sound(40);
    sound.neverEnds = neverEnds;
    if (alreadyPlaying)
        sound.play();
    clock.setAutoAdvance(1);
    const std::int64_t before = clock.now();
    Fncts::PlayT(&sound, true);
    const std::int64_t waited = clock.now() - before;
    QVERIFY2(waited >= least && waited <= most, qPrintable(QString::number(waited)));
    QCOMPARE(sound.log->copies, alreadyPlaying ? 1 : 0);
}

void TestSound::clipboardGetsTheText()
{
    SeamFakes fakes;
    Fncts::PressPapTxt("12 345");
    Fncts::PressPapTxt("deux");
    QCOMPARE(fakes.clipboard.texts, QStringList({"12 345", "deux"}));
}

void TestSound::wavLength_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("milliseconds");
    QTest::newRow("half a second") << silentWav(500) << qint64(500);
    QTest::newRow("empty data") << silentWav(0) << qint64(0);
    QTest::newRow("truncated data") << silentWav(500).left(44 + 4000) << qint64(250);
    QTest::newRow("not a wav") << QByteArray("RIFF0000AVI LIST") << qint64(-1);
    QTest::newRow("no format") << QByteArray("RIFF\x04\0\0\0WAVEdata\0\0\0\0", 20) << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestSound::wavLength()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, milliseconds);
    QCOMPARE(qint64(Sound::wavLengthMs(bytes)), milliseconds);
}

// Whatever the audio device does (there may be none), waiting for a real sound
// ends within its length and the margin of the program's clock, and its copy
// keeps the volume.
void TestSound::realSoundWaitIsBounded()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("Zoum.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(silentWav(300));
    file.close();

    QVERIFY(!Sound::load(dir.filePath("missing.wav")));
    std::unique_ptr<Sound> sound = Sound::load(file.fileName());
    QVERIFY(sound);
    QCOMPARE(sound->lengthTicks(), std::int64_t(18));
    sound->setVolume(40);
    std::unique_ptr<Sound> copy = sound->clone();
    QVERIFY(copy);
    QCOMPARE(copy->volume(), 40);

    // On the real clock the wait ends, and the sound is over.
    Fncts::PlayT(sound.get(), true);
    QVERIFY(!sound->isPlaying());
    // Its bound, on a clock that moves at each reading however slowly the machine runs.
    ManualTickSource clock(start_);
    clock.setAutoAdvance(1);
    Fncts::PlayT(sound.get(), true);
    const std::int64_t waited = clock.now() - start_;
    QVERIFY2(waited <= sound->lengthTicks() + Sound::endMarginTicks + 5, qPrintable(QString::number(waited)));
    QVERIFY(!sound->isPlaying());
}

// A program that loads a sound, plays it to its end and ends, ends, whatever
// became of the file since. (Qt's sample cache read the file a second time on
// a thread of its own and made the end of the program wait for that reading:
// here the file is a pipe that gives its bytes once, so a second reading
// never ends.)
void TestSound::endsWhileASoundIsNew()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("Zoum.wav"));
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(endWhileLoadingFlag), QFile::decodeName(path)});
    // The pipe opens for writing once the child opens it for reading.
    int fd = -1;
    QTRY_VERIFY_WITH_TIMEOUT(fd >= 0 || (fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK)) >= 0,
                             60'000);
    QCOMPARE(::fcntl(fd, F_SETFL, 0), 0);
    const QByteArray wav = silentWav(300);
    QCOMPARE(::write(fd, wav.constData(), size_t(wav.size())), ssize_t(wav.size()));
    ::close(fd);

    // An end that waits on the pipe never comes; a sound one comes within
    // seconds even on a loaded machine.
    const bool finished = child.waitForFinished(120'000);
    if (!finished)
        child.kill();
    QVERIFY2(finished, "the program hung at its end");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.readAllStandardOutput(), QByteArray("loaded\n"));
    QCOMPARE(child.exitCode(), 0);
}

// A sound of 24-bit samples, which the player does not take, is over as soon
// as it is played rather than holding a wait for its whole length.
void TestSound::samplesNoDeviceTakesEndAtOnce()
{
    QByteArray wav = silentWav(60'000);
    qToLittleEndian<quint16>(24, wav.data() + 34);          // bits per sample
    qToLittleEndian<quint32>(8000 * 3, wav.data() + 28);    // byte rate
    qToLittleEndian<quint16>(3, wav.data() + 32);           // block align
    QTemporaryDir dir;
    QFile file(dir.filePath("Wide.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(wav);
    file.close();

    std::unique_ptr<Sound> sound = Sound::load(file.fileName());
    QVERIFY(sound);
    sound->play();
    QTRY_VERIFY(!sound->isPlaying());
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], endWhileLoadingFlag) == 0) {
        QApplication app(argc, argv);
        const std::unique_ptr<Sound> sound = Sound::load(QFile::decodeName(argv[2]));
        std::printf(sound ? "loaded\n" : "not loaded\n");
        Fncts::PlayT(sound.get(), true);
        return 0;
    }
    QApplication app(argc, argv);
    TestSound test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sound.moc"
