// The sound tests' own server: a test that cannot have one says why, the
// server goes with the test that started it, and its recording knows when it
// has lost part of what the sink played.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "give_up.h"
#include "sound_server.h"

using TestSupport::SoundServer;

namespace {

// The child's flags: a test that needs a server and may not have one; a
// test process that starts a server and dies.
constexpr const char* probeFlag = "--needs-a-server";
constexpr const char* dyingFlag = "--serve-and-die";

class Probe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZV_SKIP_WITHOUT_SOUND_SERVER(); }
    void needsTheServer() { QFAIL("ran without a server"); }
};

int serveAndDie()
{
    SoundServer server;
    if (!server.start())
        return 2;
    std::printf("%lld\n", static_cast<long long>(server.pid()));
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 3;
}

// Whether the process is gone: ended, or left a zombie for a parent that
// does not reap it.
bool isGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype name = fields.lastIndexOf(')');
    return name < 0 || fields.mid(name + 2, 1) == "Z";
}

} // namespace

class TestSoundServer : public QObject {
    Q_OBJECT

private slots:
    void aTestWithoutAServerSaysWhy_data();
    void aTestWithoutAServerSaysWhy();
    void theServerEndsWithItsTestProcess();
    void anEndedServerIsNoLongerNamed();
    void theRecordingKnowsWhatItLost_data();
    void theRecordingKnowsWhatItLost();
};

void TestSoundServer::aTestWithoutAServerSaysWhy_data()
{
    QTest::addColumn<bool>("required");
    QTest::newRow("skipped") << false;
    QTest::newRow("required, as in CI") << true;
}

// Where the server's program is missing (a machine that keeps another sound
// server), the test says it was skipped and why; where every test must run,
// it fails.
void TestSoundServer::aTestWithoutAServerSaysWhy()
{
    QFETCH(bool, required);
    QTemporaryDir noPrograms;
    QVERIFY(noPrograms.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), noPrograms.path());
    env.remove(QStringLiteral("ZV_REQUIRE_SOUND_SERVER"));
    if (required)
        env.insert(QStringLiteral("ZV_REQUIRE_SOUND_SERVER"), QStringLiteral("1"));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(probeFlag)});
    QVERIFY(probe.waitForFinished(TestSupport::giveUpMs));
    const QString output = QString::fromLocal8Bit(probe.readAll());

    QVERIFY2(output.contains(QLatin1String("the program \"pulseaudio\" is not installed")), qPrintable(output));
    QVERIFY2(!output.contains(QLatin1String("ran without a server")), qPrintable(output));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    if (required) {
        QVERIFY2(output.contains(QLatin1String("FAIL!  : Probe::initTestCase()")), qPrintable(output));
        QVERIFY2(probe.exitCode() != 0, qPrintable(output));
    } else {
        QVERIFY2(output.contains(QLatin1String("SKIP   : Probe::initTestCase()")), qPrintable(output));
        QVERIFY2(probe.exitCode() == 0, qPrintable(output));
    }
}

// A test process that dies, however it dies, leaves no server behind.
void TestSoundServer::theServerEndsWithItsTestProcess()
{
    ZV_SKIP_WITHOUT_SOUND_SERVER();
    QProcess test;
    test.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    test.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(dyingFlag)});
    QVERIFY(test.waitForFinished(TestSupport::giveUpMs));
    QCOMPARE(test.exitStatus(), QProcess::CrashExit);
    bool read = false;
    const qint64 pid = test.readAllStandardOutput().trimmed().toLongLong(&read);
    QVERIFY(read && pid > 0);

    const auto gone = [pid] { return isGone(pid); };
    QTRY_VERIFY_WITH_TIMEOUT(gone(), TestSupport::giveUpMs);
}

// Once ended, the server that the test process named for its program is no
// longer named; a server that another one named stays so.
void TestSoundServer::anEndedServerIsNoLongerNamed()
{
    ZV_SKIP_WITHOUT_SOUND_SERVER();
    SoundServer used;
    SoundServer other;
    QVERIFY2(used.start(), qPrintable(used.error()));
    QVERIFY2(other.start(), qPrintable(other.error()));

    used.useIt();
    other.end();
    QCOMPARE(qgetenv("PULSE_SERVER"), used.address().toLocal8Bit());
    used.end();
    QVERIFY(!qEnvironmentVariableIsSet("PULSE_SERVER"));
}

void TestSoundServer::theRecordingKnowsWhatItLost_data()
{
    QTest::addColumn<int>("pipeBytes");
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<double>("lostMs");
    QTest::newRow("the recording's pipe, 3 s behind") << SoundServer::recordingPipeBytes << 3'000 << 0.0;
    // The pipe takes 743 ms of sound.
    QTest::newRow("a small pipe, 1.5 s behind") << 65'536 << 1'500 << 1'500 - 65'536 * 1000.0 / (2 * SoundServer::rate);
}

// The sink drops what its pipe cannot take while the reader is kept away:
// the recording's pipe holds seconds of sound, and a smaller one loses what
// came once it was full, which the recording reports.
void TestSoundServer::theRecordingKnowsWhatItLost()
{
    ZV_SKIP_WITHOUT_SOUND_SERVER();
    QFETCH(int, pipeBytes);
    QFETCH(int, stallMs);
    QFETCH(double, lostMs);
    SoundServer server;
    server.setPipeBytes(pipeBytes);
    QVERIFY2(server.start(), qPrintable(server.error()));

    const std::size_t from = server.played().size();
    const double at = server.msPlayed();
    server.stallRecording(stallMs);
    // Half a second read after the reader came back.
    QTRY_VERIFY_WITH_TIMEOUT(server.msPlayed() >= at + stallMs - lostMs + 500, TestSupport::giveUpMs);

    const QString what = QStringLiteral("lost %1 ms of %2 ms behind with a pipe of %3 bytes; %4")
                             .arg(server.msLost(from))
                             .arg(stallMs)
                             .arg(server.pipeBytes())
                             .arg(server.lostIn(from));
    if (lostMs == 0) {
        QVERIFY2(server.lostIn(from).isEmpty(), qPrintable(what));
        QCOMPARE(server.pipeBytes(), pipeBytes);
        return;
    }
    QVERIFY2(server.lostIn(from).startsWith(QStringLiteral("the recording lost ")), qPrintable(what));
    QVERIFY2(server.msLost(from) >= lostMs - 60 && server.msLost(from) <= lostMs + 150, qPrintable(what));
    // A measure that starts after the hole has nothing lost.
    QVERIFY2(server.lostIn(server.played().size()).isEmpty(), qPrintable(what));
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], dyingFlag) == 0) {
        QCoreApplication app(argc, argv);
        return serveAndDie();
    }
    if (argc == 2 && std::strcmp(argv[1], probeFlag) == 0) {
        QCoreApplication app(argc, argv);
        Probe probe;
        return QTest::qExec(&probe, 1, argv);
    }
    QCoreApplication app(argc, argv);
    TestSoundServer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sound_server.moc"
