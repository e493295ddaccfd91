// The program's sounds through a real sound server of the test's own, heard
// as its sink plays them: each play heard whole and at its volume, copies over
// a sound, and a sink or a server that goes away while the program runs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "fncts_sound.h"
#include "sound.h"
#include "sound_server.h"

using TestSupport::Heard;
using TestSupport::heardAndOver;
using TestSupport::heardIn;
using TestSupport::SoundServer;

namespace {

// The child's flag: it plays what it reads on its input, a line a click.
constexpr const char* playerFlag = "--player";

// How long a test waits for what it checks before it fails.
constexpr int failureBoundMs = 60'000;

QString resource(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin/resources/") + name);
}

// A mono 16-bit WAV at the server's rate holding one level throughout: what
// plays over it adds up sample by sample, and a gain shows as a new level.
QByteArray levelWav(int milliseconds, qint16 level)
{
    const quint32 rate = SoundServer::rate;
    const auto frames = quint32(quint64(rate) * quint64(milliseconds) / 1000);
    QByteArray wav("RIFF....WAVEfmt ");
    auto put = [&wav](quint32 value, int size) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        wav.append(bytes, size);
    };
    put(16, 4);
    put(1, 2);          // PCM
    put(1, 2);          // mono
    put(rate, 4);
    put(rate * 2, 4);   // byte rate
    put(2, 2);          // block align
    put(16, 2);         // bits per sample
    wav.append("data");
    put(frames * 2, 4);
    for (quint32 i = 0; i < frames; ++i)
        put(quint16(level), 2);
    qToLittleEndian(quint32(wav.size() - 8), wav.data() + 4);
    return wav;
}

std::unique_ptr<Sound> loadWav(const QTemporaryDir& dir, const QString& name, const QByteArray& wav)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        return nullptr;
    file.close();
    return Sound::load(file.fileName());
}

QString describe(const std::vector<Heard>& heard)
{
    QStringList parts;
    for (const Heard& h : heard)
        parts << QStringLiteral("%1 ms from %2 ms, peak %3").arg(h.ms(), 0, 'f', 1).arg(h.startMs(), 0, 'f', 1).arg(h.peak);
    return parts.join(QStringLiteral("; "));
}

// The program in a process of its own, using the server given: each line
// written to it is a click ("bip" plays Bip, "zoum" plays Zoum and waits for
// its end, "volume" sets both sounds' volume, "hold" makes the sound thread
// stop for good inside the sound library), answered by the line and the
// milliseconds the click took. Its input closed, it ends as the program does.
class Player {
public:
    explicit Player(const SoundServer& server) : Player(server.address()) {}

    explicit Player(const QString& serverAddress)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), serverAddress);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(playerFlag), resource(QStringLiteral("Bip.wav")),
                        resource(QStringLiteral("Zoum.wav"))});
    }

    ~Player()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // How long the click took in the program, or -1 when it did not answer
    // (why in fault()).
    qint64 click(const QByteArray& what)
    {
        process_.write(what + "\n");
        QDeadlineTimer deadline(failureBoundMs);
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(int(deadline.remainingTime())) && !process_.canReadLine())
                return failed(what);
        }
        const QByteArray line = process_.readLine().trimmed();
        const QList<QByteArray> answer = line.split(' ');
        if (answer.size() != 2 || answer[0] != what) {
            fault_ = QStringLiteral("\"%1\" answered \"%2\"").arg(QString::fromLatin1(what), QString::fromLatin1(line));
            return -1;
        }
        return answer[1].toLongLong();
    }

    QString fault() const { return fault_; }

    // Ends the program; how long it took to end, or -1 when it did not end
    // within the bound or did not end well.
    qint64 quit(int boundMs)
    {
        QElapsedTimer timer;
        timer.start();
        process_.closeWriteChannel();
        if (!process_.waitForFinished(boundMs))
            return -1;
        if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0)
            return -1;
        return timer.elapsed();
    }

private:
    qint64 failed(const QByteArray& what)
    {
        if (process_.state() == QProcess::NotRunning)
            fault_ = QStringLiteral("\"%1\": the program ended, %2 %3")
                         .arg(QString::fromLatin1(what),
                              process_.exitStatus() == QProcess::CrashExit ? QStringLiteral("killed by signal")
                                                                           : QStringLiteral("exit code"))
                         .arg(process_.exitCode());
        else
            fault_ = QStringLiteral("\"%1\" got no answer").arg(QString::fromLatin1(what));
        return -1;
    }

    QProcess process_;
    QString fault_;
};

// Clicks Bip until one is heard after `from`: the program connects again on
// its own time once a server is back.
bool bipsComeBack(Player& player, const SoundServer& server, std::size_t from)
{
    const QDeadlineTimer deadline(failureBoundMs);
    while (!deadline.hasExpired()) {
        if (player.click("bip") < 0)
            return false;
        QTest::qWait(100);
        if (!heardIn(server.played(), from).empty())
            return true;
    }
    return false;
}

int runPlayer(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::unique_ptr<Sound> bip = Sound::load(QString::fromLocal8Bit(argv[2]));
    const std::unique_ptr<Sound> zoum = Sound::load(QString::fromLocal8Bit(argv[3]));
    if (!bip || !zoum)
        return 2;
    std::string line;
    while (std::getline(std::cin, line)) {
        QElapsedTimer timer;
        timer.start();
        if (line == "bip")
            Fncts::PlayT(bip.get(), false);
        else if (line == "zoum")
            Fncts::PlayT(zoum.get(), true);
        else if (line == "volume") {
            bip->setVolume(bip->volume() == 100 ? 50 : 100);
            zoum->setVolume(bip->volume());
        } else if (line == "hold")
            holdSoundThreadForTests();
        std::printf("%s %lld\n", line.c_str(), static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
    }
    return 0;
}

// A click answers at once whatever the sound server does; Zoum's wait is
// bounded by its length and the margin.
constexpr qint64 clickBoundMs = 2'000;
constexpr qint64 zoumBoundMs = 500 + 500 + 2'000;
// The program ends within a few seconds.
constexpr int quitBoundMs = 10'000;

} // namespace

class TestSoundDevice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bipAndZoumAreHeardWhole();
    void volumeIsHeardOnItsScale_data();
    void volumeIsHeardOnItsScale();
    void aCopyIsHeardOverTheSound();
    void aLostDeviceHoldsNothing_data();
    void aLostDeviceHoldsNothing();
    void aLostServerIsLookedForOnceASecond();
    void aStuckSoundThreadHoldsNothing_data();
    void aStuckSoundThreadHoldsNothing();
    void aStalledPlayIsHeardWhole();
    void playThenExit();

private:
    SoundServer server_;
    QTemporaryDir dir_;
};

void TestSoundDevice::initTestCase()
{
    ZV_SKIP_WITHOUT_SOUND_SERVER();
    QVERIFY2(server_.start(), qPrintable(server_.error()));
    server_.useIt();
}

// Each click is heard whole, the first and those after it, and Zoum has been
// heard to its end when the wait for it returns, its stream gone.
void TestSoundDevice::bipAndZoumAreHeardWhole()
{
    const std::unique_ptr<Sound> bip = Sound::load(resource(QStringLiteral("Bip.wav")));
    const std::unique_ptr<Sound> zoum = Sound::load(resource(QStringLiteral("Zoum.wav")));
    QVERIFY(bip && zoum);

    const std::size_t from = server_.played().size();
    for (std::size_t click = 1; click <= 3; ++click) {
        Fncts::PlayT(bip.get(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!bip->isPlaying() && heardAndOver(server_, from, click), failureBoundMs);
    }
    // Its stream gone when the wait returns, and the whole of it heard: it
    // was heard to its end before the wait returned.
    Fncts::PlayT(zoum.get(), true);
    QCOMPARE(server_.streamCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(heardAndOver(server_, from, 4), failureBoundMs);

    const std::vector<Heard> heard = heardIn(server_.played(), from);
    ZV_VERIFY_RECORDED_WHOLE(server_, from);
    QVERIFY2(heard.size() == 4, qPrintable(describe(heard)));
    for (std::size_t i = 0; i < 3; ++i)
        QVERIFY2(heard[i].ms() >= 115 && heard[i].ms() <= 125, qPrintable(describe(heard)));
    QVERIFY2(heard[3].ms() >= 490 && heard[3].ms() <= 505, qPrintable(describe(heard)));
}

void TestSoundDevice::volumeIsHeardOnItsScale_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<double>("gain");
    QTest::newRow("10") << 10 << 0.0228;
    QTest::newRow("20") << 20 << 0.0485;
    QTest::newRow("50") << 50 << 0.1505;
    QTest::newRow("80") << 80 << 0.3495;
    QTest::newRow("100") << 100 << 1.0;
}

void TestSoundDevice::volumeIsHeardOnItsScale()
{
    QFETCH(int, volume);
    QFETCH(double, gain);
    constexpr int level = 20'000;
    const std::unique_ptr<Sound> sound = loadWav(dir_, QStringLiteral("level.wav"), levelWav(100, level));
    QVERIFY(sound);
    sound->setVolume(volume);

    const std::size_t from = server_.played().size();
    Fncts::PlayT(sound.get(), true);
    QTRY_VERIFY_WITH_TIMEOUT(heardAndOver(server_, from, 1), failureBoundMs);
    const std::vector<Heard> heard = heardIn(server_.played(), from);
    ZV_VERIFY_RECORDED_WHOLE(server_, from);
    QVERIFY2(heard.size() == 1 && heard[0].ms() >= 99, qPrintable(describe(heard)));
    QVERIFY2(std::abs(heard[0].peak - level * gain) <= level * gain * 0.02 + 2, qPrintable(describe(heard)));
}

// A click while the sound plays plays a copy over it: both are heard whole,
// adding up where they overlap.
void TestSoundDevice::aCopyIsHeardOverTheSound()
{
    constexpr int level = 4'000;
    const std::unique_ptr<Sound> sound = loadWav(dir_, QStringLiteral("long.wav"), levelWav(2000, level));
    QVERIFY(sound);

    const std::size_t from = server_.played().size();
    Fncts::PlayT(sound.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!heardIn(server_.played(), from).empty(), failureBoundMs);
    QVERIFY(sound->isPlaying());
    Fncts::PlayT(sound.get(), false);   // a copy
    QTRY_VERIFY_WITH_TIMEOUT(heardAndOver(server_, from, 1), failureBoundMs);

    const std::vector<std::int16_t> samples = server_.played();
    const std::vector<Heard> heard = heardIn(samples, from);
    ZV_VERIFY_RECORDED_WHOLE(server_, from);
    QVERIFY2(heard.size() == 1, qPrintable(describe(heard)));
    // One level, then the two together, then the copy's end alone.
    std::size_t single = 0;
    std::size_t both = 0;
    for (std::size_t i = heard[0].first; i <= heard[0].last; ++i) {
        if (std::abs(samples[i] - level) <= 2)
            ++single;
        else if (std::abs(samples[i] - 2 * level) <= 4)
            ++both;
    }
    const double singleMs = single * 1000.0 / SoundServer::rate;
    const double bothMs = both * 1000.0 / SoundServer::rate;
    const QString what = describe(heard) + QStringLiteral("; alone %1 ms, both %2 ms").arg(singleMs).arg(bothMs);
    QVERIFY2(bothMs > 0 && bothMs < 2000, qPrintable(what));
    QVERIFY2(std::abs(bothMs + singleMs - heard[0].ms()) < 1, qPrintable(what));
    // Each whole: the second starts where the first plays alone and ends as long after.
    QVERIFY2(std::abs(heard[0].ms() - (4000 - bothMs)) < 2, qPrintable(what));
}

void TestSoundDevice::aLostDeviceHoldsNothing_data()
{
    QTest::addColumn<QString>("loss");
    // An unplugged headset with nothing to replace it.
    QTest::newRow("sink removed") << QStringLiteral("removed");
    // A server that stops answering, as a stalled one does.
    QTest::newRow("server stalled") << QStringLiteral("stalled");
    QTest::newRow("server killed") << QStringLiteral("killed");
}

// The sound device goes away while the program plays: the clicks answer at
// once and Zoum's wait ends within its bound. Once the device is back, the
// next sound is heard whole and no stream of the sounds given up is left on
// the server; and the program ends at once, for a stalled server while it is
// stalled again.
void TestSoundDevice::aLostDeviceHoldsNothing()
{
    QFETCH(QString, loss);
    const bool stalled = loss == QLatin1String("stalled");
    SoundServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    Player player(server);
    QVERIFY2(player.click("bip") >= 0, qPrintable(player.fault()));
    if (loss == QLatin1String("removed"))
        QVERIFY(server.removeSink());
    else if (stalled)
        server.pause();
    else
        server.kill();

    for (int i = 0; i < 3; ++i) {
        const qint64 ms = player.click("bip");
        QVERIFY2(ms >= 0 && ms < clickBoundMs, qPrintable(QString::number(ms) + player.fault()));
    }
    const qint64 zoumMs = player.click("zoum");
    QVERIFY2(zoumMs >= 0 && zoumMs < zoumBoundMs, qPrintable(QString::number(zoumMs) + player.fault()));

    if (loss == QLatin1String("removed"))
        QVERIFY2(server.addSink(), qPrintable(server.error()));
    else if (stalled)
        server.resume();
    else
        QVERIFY2(server.start(), qPrintable(server.error()));
    // A resumed server may yet play a sound asked for during the stall
    // whose end the program had not reached: the Zoum is one stretch of
    // at least its length among what is heard. A server started again is
    // found at the program's next attempt to connect.
    std::size_t from = server.played().size();
    if (loss == QLatin1String("killed")) {
        QVERIFY2(bipsComeBack(player, server, from), qPrintable(player.fault()));
        QTRY_VERIFY_WITH_TIMEOUT(heardAndOver(server, from, 1), failureBoundMs);
        from = server.played().size();
    }
    QVERIFY2(player.click("zoum") >= 0, qPrintable(player.fault()));
    const auto zoumHeard = [&server, from] {
        const std::vector<Heard> heard = heardIn(server.played(), from);
        return heardAndOver(server, from, 1)
               && std::any_of(heard.begin(), heard.end(), [](const Heard& h) { return h.ms() >= 490; });
    };
    QTRY_VERIFY2_WITH_TIMEOUT(zoumHeard(), qPrintable(describe(heardIn(server.played(), from))), failureBoundMs);
    ZV_VERIFY_RECORDED_WHOLE(server, from);
    // The server has gone through all the program asked of it before the
    // Zoum: of the sounds given up, no stream is left.
    QTRY_COMPARE_WITH_TIMEOUT(server.streamCount(), 0, failureBoundMs);

    if (stalled)
        server.pause();
    const qint64 quitMs = player.quit(quitBoundMs);
    server.resume();
    QVERIFY2(quitMs >= 0, "the program did not end, or did not end well");
}

// A server that drops every connection, as one going away does: the program
// tries it again about once a second, not at every click, and a click stays
// quick.
void TestSoundDevice::aLostServerIsLookedForOnceASecond()
{
    QTemporaryDir dir;
    QLocalServer listener;
    QVERIFY2(listener.listen(dir.filePath(QStringLiteral("native"))), qPrintable(listener.errorString()));
    int attempts = 0;
    connect(&listener, &QLocalServer::newConnection, &listener, [&listener, &attempts] {
        while (QLocalSocket* socket = listener.nextPendingConnection()) {
            ++attempts;
            socket->abort();
            socket->deleteLater();
        }
    });
    Player player(QStringLiteral("unix:") + listener.fullServerName());
    QElapsedTimer clock;
    clock.start();
    int clicks = 0;
    while (clock.elapsed() < 3'000) {
        const qint64 ms = player.click("bip");
        QVERIFY2(ms >= 0 && ms < clickBoundMs, qPrintable(QString::number(ms) + player.fault()));
        ++clicks;
        QTest::qWait(50);
    }
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(player.quit(quitBoundMs) >= 0, "the program did not end, or did not end well");
    QTest::qWait(50);
    // One at the start, then one a second at most.
    QVERIFY2(attempts >= 1 && attempts <= 2 + elapsed / 1000,
             qPrintable(QStringLiteral("%1 attempts in %2 ms, %3 clicks").arg(attempts).arg(elapsed).arg(clicks)));
}

void TestSoundDevice::aStuckSoundThreadHoldsNothing_data()
{
    QTest::addColumn<bool>("untilSoundsComeBack");
    QTest::newRow("quit while stuck") << false;
    QTest::newRow("sounds back") << true;
}

// The sound thread stuck inside the sound library (as it was found spinning
// there once a server died while it connected): clicks, copies dropped,
// volume changes answer at once, Zoum's wait keeps its bound, and the program
// ends well, at once; a new sound thread takes over, so sounds come back.
void TestSoundDevice::aStuckSoundThreadHoldsNothing()
{
    QFETCH(bool, untilSoundsComeBack);
    Player player(server_);
    QVERIFY2(player.click("bip") >= 0, qPrintable(player.fault()));
    QVERIFY2(player.click("hold") >= 0, qPrintable(player.fault()));
    // The second Bip is a copy over the first, which never ends; the click
    // after Zoum drops it.
    for (const char* what : {"bip", "bip", "volume", "zoum", "bip", "volume"}) {
        const qint64 ms = player.click(what);
        const qint64 bound = qstrcmp(what, "zoum") == 0 ? zoumBoundMs : clickBoundMs;
        QVERIFY2(ms >= 0 && ms < bound, qPrintable(QStringLiteral("%1: %2 ms %3").arg(what).arg(ms).arg(player.fault())));
    }
    if (untilSoundsComeBack) {
        const std::size_t from = server_.played().size();
        QVERIFY2(bipsComeBack(player, server_, from), qPrintable(player.fault()));
    }
    const qint64 quitMs = player.quit(quitBoundMs);
    QVERIFY2(quitMs >= 0 && quitMs < clickBoundMs, qPrintable(QString::number(quitMs)));
}

// A server that stalls for a while once it has begun a sound plays the rest
// of it when it goes on: a play the server has started is never cut, however
// long past its length and margin it ends.
void TestSoundDevice::aStalledPlayIsHeardWhole()
{
    constexpr int level = 4'000;
    const std::unique_ptr<Sound> sound = loadWav(dir_, QStringLiteral("stalled.wav"), levelWav(300, level));
    QVERIFY(sound);
    const std::size_t from = server_.played().size();
    Fncts::PlayT(sound.get(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!heardIn(server_.played(), from).empty(), failureBoundMs);
    server_.pause();
    QTest::qWait(1'000);   // past the sound's length and margin
    server_.resume();
    QTRY_VERIFY_WITH_TIMEOUT(heardAndOver(server_, from, 1), failureBoundMs);
    ZV_VERIFY_RECORDED_WHOLE(server_, from);
    const std::vector<Heard> heard = heardIn(server_.played(), from);
    QVERIFY2(heard.size() == 1 && std::abs(heard[0].ms() - 300) < 2, qPrintable(describe(heard)));
    QTRY_COMPARE_WITH_TIMEOUT(server_.streamCount(), 0, failureBoundMs);
}

// The program plays, waits for Zoum's end and ends, again and again: it ends
// well every time.
void TestSoundDevice::playThenExit()
{
    constexpr int runs = 30;
    constexpr int atOnce = 3;
    int ended = 0;
    QStringList faults;
    for (int first = 0; first < runs; first += atOnce) {
        std::vector<std::unique_ptr<Player>> players;
        for (int i = first; i < std::min(runs, first + atOnce); ++i)
            players.push_back(std::make_unique<Player>(server_));
        for (auto& player : players) {
            if (player->click("bip") < 0 || player->click("bip") < 0 || player->click("zoum") < 0)
                faults << player->fault();
        }
        for (auto& player : players) {
            if (player->quit(quitBoundMs) >= 0)
                ++ended;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(ended, runs);
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], playerFlag) == 0)
        return runPlayer(argc, argv);
    QCoreApplication app(argc, argv);
    TestSoundDevice test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sound_device.moc"
