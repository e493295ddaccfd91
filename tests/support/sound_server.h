#pragma once
// A sound server of the test's own: PulseAudio in a private folder whose one
// output plays in real time into a pipe that the test reads, so that a test
// hears exactly what a device would have played. (A null sink's monitor is no
// such record: when a stream starts, the sink plays again what it had already
// rendered, and the monitor loses the start of the stream.) The output can be
// removed and put back, the server stopped, resumed or killed, as a user's
// headset or desktop does. The server never outlives the test process.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// Reads the sink's pipe on a thread of its own, so that the sink never waits
// for a test busy elsewhere. The sink plays in real time and drops whatever
// its pipe cannot take (it never waits for its reader), so the pipe is made
// large enough to hold seconds of sound while this thread cannot run, and the
// thread does nothing but copy bytes. Should the pipe fill all the same, the
// recording knows what it lost and where (lostMs()), so that a test tells a
// recording with a hole from a sound that was cut.
class SinkReader {
public:
    // Makes the pipe at `path`, for a sink that plays `bytesPerSecond` to
    // write into, and opens it with room for `pipeBytes`, or as much as the
    // system grants.
    SinkReader(const QString& path, int pipeBytes, int bytesPerSecond)
        : bytesPerSecond_(bytesPerSecond)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) != 0)
            return;
        fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            return;
        capacity_ = enlarge(fd_, pipeBytes);
        opened_ = std::chrono::steady_clock::now();
        thread_ = std::thread([this] { run(); });
    }

    ~SinkReader()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }

    SinkReader(const SinkReader&) = delete;
    SinkReader& operator=(const SinkReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // How many bytes the pipe holds before the sink has to drop any.
    int capacity() const { return capacity_; }

    std::vector<std::int16_t> samples() const
    {
        std::vector<char> bytes;
        {
            std::lock_guard lock(mutex_);
            bytes = bytes_;
        }
        std::vector<std::int16_t> samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto low = std::uint8_t(bytes[2 * i]);
            const auto high = std::uint8_t(bytes[2 * i + 1]);
            samples[i] = std::int16_t(std::uint16_t(low | (high << 8)));
        }
        return samples;
    }

    // The milliseconds of sound the sink dropped at holes of the recording
    // after sample `from`, and the first such hole's place (in samples).
    double lostMs(std::size_t from, std::size_t* at = nullptr) const
    {
        std::lock_guard lock(mutex_);
        double ms = 0;
        for (auto hole = holes_.rbegin(); hole != holes_.rend() && hole->at >= from; ++hole) {
            ms += hole->ms;
            if (at != nullptr && hole->ms > 0)
                *at = hole->at;
        }
        return ms;
    }

    // Keeps the reader from the pipe for a while from its next turn, as a
    // machine too loaded to run it would.
    void stall(int ms) { stall_ = ms; }

private:
    struct Hole {
        std::size_t at;   // the first sample after it
        double ms;
    };

    static int enlarge(int fd, int bytes)
    {
        if (::fcntl(fd, F_SETPIPE_SZ, bytes) < 0) {
            // Beyond the system's bound only a privileged process may go: as
            // much as that bound, then, else the size the pipe has.
            QFile bound(QStringLiteral("/proc/sys/fs/pipe-max-size"));
            const int most = bound.open(QIODevice::ReadOnly) ? bound.readAll().trimmed().toInt() : 0;
            if (most > 0 && most < bytes)
                ::fcntl(fd, F_SETPIPE_SZ, most);
        }
        return ::fcntl(fd, F_GETPIPE_SZ);
    }

    void run()
    {
        std::vector<char> buffer(std::size_t(std::max(capacity_, 1 << 16)));
        pollfd waiting{fd_, POLLIN, 0};
        while (!stop_) {
            if (const int ms = stall_.exchange(0); ms > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            // All the pipe holds, that the sink may write again at once.
            std::size_t drained = 0;
            std::size_t firstEnd = 0;   // where a hole would be: the pipe's first read empties it
            for (;;) {
                const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
                if (count <= 0) {
                    if (count == 0 && drained == 0)
                        return;   // the sink is gone
                    break;
                }
                std::lock_guard lock(mutex_);
                bytes_.insert(bytes_.end(), buffer.data(), buffer.data() + count);
                if (drained == 0)
                    firstEnd = bytes_.size();
                drained += std::size_t(count);
            }
            if (drained > 0)
                account(drained, firstEnd);
        }
    }

    // The sink plays in real time from the moment it starts: what it has
    // written keeps pace with the clock, a little ahead (the block it writes
    // at once) or behind (a server that runs late), and whatever it drops
    // leaves the recording that much behind for good. So, right after each
    // read, `behind` (the clock's bytes less the bytes read) is a constant
    // plus what was dropped plus a lag that is often near none; its least
    // value so far is the constant. A drop needs a full pipe, which a read of
    // half its room at least shows (the kernel gives each of the sink's
    // writes, a block of 4 KiB at most, a page of its own when the last one
    // cannot take it whole, so a full pipe holds half its room or more): from
    // the next reads on, what `behind` has gained is the hole's length.
    void account(std::size_t drained, std::size_t holeAt)
    {
        constexpr std::size_t sinkBlock = 4096;
        const double bytesPerSecond = bytesPerSecond_;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - opened_;
        std::lock_guard lock(mutex_);
        const double behind = elapsed.count() * bytesPerSecond - double(bytes_.size());
        if (drained + sinkBlock >= std::size_t(capacity_) / 2) {
            earlierMs_ = lostSoFarMs();
            holes_.push_back({holeAt / 2, 0});
            sinceHole_ = std::numeric_limits<double>::infinity();
        } else if (!holes_.empty()) {
            sinceHole_ = std::min(sinceHole_, behind);
            holes_.back().ms = std::max(0.0, (sinceHole_ - least_) * 1000 / bytesPerSecond - earlierMs_);
        }
        least_ = std::min(least_, behind);
    }

    double lostSoFarMs() const
    {
        double ms = 0;
        for (const Hole& hole : holes_)
            ms += hole.ms;
        return ms;
    }

    const int bytesPerSecond_;
    int fd_ = -1;
    int capacity_ = 0;
    std::chrono::steady_clock::time_point opened_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> stall_{0};
    mutable std::mutex mutex_;
    std::vector<char> bytes_;
    std::vector<Hole> holes_;
    double least_ = std::numeric_limits<double>::infinity();
    double sinceHole_ = std::numeric_limits<double>::infinity();
    double earlierMs_ = 0;
};

class SoundServer {
public:
    static constexpr int rate = 44100;   // the sink's and the program's sounds' rate: nothing is resampled
    static constexpr const char* sinkName = "zv_sink";
    // Room for about 12 s of the sink's sound: a reader kept from running
    // that long by a loaded machine still loses nothing.
    static constexpr int recordingPipeBytes = 1 << 20;

    SoundServer() = default;
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;
    ~SoundServer() { end(); }

    // Why this machine cannot run a server of the test's own, or nothing.
    // The install leaves out the server where a desktop has a sound server
    // of another kind that it would replace.
    static QString unavailable()
    {
        for (const QString& program : {QStringLiteral("pulseaudio"), QStringLiteral("pactl")}) {
            if (QStandardPaths::findExecutable(program).isEmpty())
                return QStringLiteral("this test needs a PulseAudio server of its own and the program \"%1\" is "
                                      "not installed (as on a desktop whose sound server is another one, "
                                      "which the install keeps)")
                    .arg(program);
        }
        return {};
    }

    // Whether a test that cannot have its server fails rather than skips:
    // where every test must run, as in CI.
    static bool required() { return qEnvironmentVariableIntValue("ZV_REQUIRE_SOUND_SERVER") != 0; }

    // The recording's pipe for sinks added from now on, for tests of the
    // recording itself.
    void setPipeBytes(int bytes) { pipeBytes_ = bytes; }

    // Starts the server and its sink; false, with the reason in error(), when it cannot.
    // The server is killed when the thread that starts it ends (the test's
    // main thread: the test process), however that ends.
    bool start()
    {
        if (!dir_.isValid())
            return fail(QStringLiteral("no temporary folder"));
        QFile config(dir_.filePath(QStringLiteral("server.pa")));
        if (!config.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the server's configuration"));
        config.write("load-module module-native-protocol-unix auth-anonymous=1 socket="
                     + QFile::encodeName(socketPath()) + "\n");
        config.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        server_.setProcessEnvironment(env);
        server_.setWorkingDirectory(dir_.path());
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")));
        // No timeout would do: a test stops, kills and restarts its server
        // at will, and may wait on it for long on a loaded machine.
        const pid_t parent = ::getpid();
        server_.setChildProcessModifier([parent] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)   // the test ended before the line above
                ::_exit(127);
        });
        server_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--file=") + config.fileName(),
                       QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--disallow-exit=no"),
                       QStringLiteral("--log-target=stderr")});
        if (!server_.waitForStarted(30'000))
            return fail(QStringLiteral("pulseaudio does not start: ") + server_.errorString());
        // Ready once it answers; a server that ends on its way has failed.
        const QDeadlineTimer deadline(60'000);
        while (!pactl({QStringLiteral("info")})) {
            if (server_.state() != QProcess::Running || deadline.hasExpired())
                return fail(QStringLiteral("pulseaudio did not come up: ") + log());
            QThread::msleep(20);
        }
        return addSink();
    }

    QString error() const { return error_; }
    QString address() const { return QStringLiteral("unix:") + socketPath(); }
    qint64 pid() const { return server_.processId(); }

    // The program in this process, and the processes it starts, use this
    // server, until end().
    void useIt() const { qputenv("PULSE_SERVER", address().toLocal8Bit()); }

    bool addSink()
    {
        const QString pipe = dir_.filePath(QStringLiteral("sink%1.raw").arg(++sinks_));
        played_.reset();   // one reader of the pipe at a time
        // The reader makes the pipe and sets its room before the sink opens
        // it, so that nothing the sink writes finds the pipe small.
        auto reader = std::make_unique<SinkReader>(pipe, pipeBytes_, 2 * rate);   // mono, 16 bits
        if (!reader->isOpen())
            return fail(QStringLiteral("cannot make the sink's pipe: ") + QString::fromLocal8Bit(std::strerror(errno)));
        QByteArray out;
        if (!pactl({QStringLiteral("load-module"), QStringLiteral("module-pipe-sink"),
                    QStringLiteral("file=") + pipe, QStringLiteral("sink_name=") + sinkName,
                    QStringLiteral("format=s16le"), QStringLiteral("rate=%1").arg(rate),
                    QStringLiteral("channels=1"), QStringLiteral("use_system_clock_for_timing=yes")},
                   &out))
            return fail(QStringLiteral("the sink does not load: ") + log());
        sinkModule_ = QString::fromLatin1(out.trimmed());
        played_ = std::move(reader);
        return pactl({QStringLiteral("set-default-sink"), QString::fromLatin1(sinkName)})
               || fail(QStringLiteral("the sink is not the default"));
    }

    // As an unplugged headset with nothing to replace it.
    bool removeSink()
    {
        return pactl({QStringLiteral("unload-module"), sinkModule_})
               || fail(QStringLiteral("the sink does not unload"));
    }

    // What the sink has played since it was added, as 16-bit samples at the
    // sink's rate (silence while nothing plays).
    std::vector<std::int16_t> played() const
    {
        return played_ ? played_->samples() : std::vector<std::int16_t>();
    }

    double msPlayed() const { return played().size() * 1000.0 / rate; }

    // How much of what the sink played after sample `from` of played() the
    // recording lost, in milliseconds: 0 but when its reader fell behind by
    // more than the pipe holds.
    double msLost(std::size_t from = 0) const { return played_ ? played_->lostMs(from) : 0; }

    // Nothing when the recording after sample `from` holds all the sink
    // played; else what it lost, for a test's failure message: a hole in the
    // recording is no sound cut by the program.
    QString lostIn(std::size_t from = 0) const
    {
        std::size_t at = from;
        const double ms = played_ ? played_->lostMs(from, &at) : 0;
        if (ms < 1)   // within what the clock tells of the sink's pace
            return {};
        return QStringLiteral("the recording lost %1 ms, the first of it at %2 ms: its reader fell behind by more "
                              "than the sink's pipe holds, and what is heard there is not what was played")
            .arg(ms, 0, 'f', 1)
            .arg(at * 1000.0 / rate, 0, 'f', 1);
    }

    // The room of the recording's pipe, in bytes.
    int pipeBytes() const { return played_ ? played_->capacity() : 0; }

    // Keeps the recording's reader away from the sink's pipe for `ms` from
    // its next turn, as a loaded machine may.
    void stallRecording(int ms)
    {
        if (played_)
            played_->stall(ms);
    }

    // The playback streams the server holds now, or -1 when it does not answer.
    int streamCount()
    {
        QByteArray out;
        if (!pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, &out))
            return -1;
        return int(out.count('\n'));
    }

    void pause() { signal(SIGSTOP); }
    void resume() { signal(SIGCONT); }

    void kill()
    {
        signal(SIGCONT);
        server_.kill();
        server_.waitForFinished(30'000);
    }

    // Ends the server for good: a program in this process no longer looks
    // for it (nor, since no server is named, for any other: the program asks
    // for none to be started).
    void end()
    {
        if (server_.state() != QProcess::NotRunning)
            kill();
        if (qgetenv("PULSE_SERVER") == address().toLocal8Bit())
            qunsetenv("PULSE_SERVER");
    }

    QString log() const
    {
        QFile file(dir_.filePath(QStringLiteral("server.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(2000)) : QString();
    }

private:
    QString socketPath() const { return dir_.filePath(QStringLiteral("native")); }

    bool pactl(const QStringList& args, QByteArray* out = nullptr) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + address()} + args);
        if (!process.waitForFinished(30'000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        if (out != nullptr)
            *out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    void signal(int number)
    {
        if (server_.state() == QProcess::Running)
            ::kill(pid_t(server_.processId()), number);
    }

    bool fail(const QString& why)
    {
        error_ = why;
        return false;
    }

    QTemporaryDir dir_;
    QProcess server_;
    QString sinkModule_;
    int sinks_ = 0;
    int pipeBytes_ = recordingPipeBytes;
    std::unique_ptr<SinkReader> played_;
    QString error_;
};

// One stretch of sound in a recording: from the first to the last sample above
// the silence, gaps shorter than a few milliseconds (a wave crossing zero) inside.
struct Heard {
    std::size_t first = 0;
    std::size_t last = 0;
    int peak = 0;

    double ms() const { return (last - first + 1) * 1000.0 / SoundServer::rate; }
    double startMs() const { return first * 1000.0 / SoundServer::rate; }
};

inline std::vector<Heard> heardIn(const std::vector<std::int16_t>& samples, std::size_t from = 0,
                                  int silence = 8, double gapMs = 5)
{
    const auto gap = std::size_t(gapMs * SoundServer::rate / 1000);
    std::vector<Heard> heard;
    for (std::size_t i = from; i < samples.size(); ++i) {
        const int level = std::abs(int(samples[i]));
        if (level <= silence)
            continue;
        if (heard.empty() || i - heard.back().last > gap)
            heard.push_back({i, i, 0});
        heard.back().last = i;
        heard.back().peak = std::max(heard.back().peak, level);
    }
    return heard;
}

// True once what the sink played after `from` holds `count` stretches of
// sound, the last followed by enough silence for nothing more of it to come.
inline bool heardAndOver(const SoundServer& server, std::size_t from, std::size_t count)
{
    const std::vector<std::int16_t> samples = server.played();
    const std::vector<Heard> heard = heardIn(samples, from);
    return heard.size() >= count && samples.size() - heard.back().last > SoundServer::rate / 5;
}

} // namespace TestSupport

// At the top of a test that needs a sound server of its own (or of its
// initTestCase): skips it, saying why, where the machine cannot run one;
// fails instead where ZV_REQUIRE_SOUND_SERVER=1 asks for every test to run.
#define ZV_SKIP_WITHOUT_SOUND_SERVER()                                                                   \
    do {                                                                                                 \
        const QString zvWhyNot = TestSupport::SoundServer::unavailable();                                \
        if (!zvWhyNot.isEmpty()) {                                                                       \
            if (TestSupport::SoundServer::required())                                                    \
                QFAIL(qPrintable(zvWhyNot + QStringLiteral("; ZV_REQUIRE_SOUND_SERVER asks for it")));   \
            QSKIP(qPrintable(zvWhyNot));                                                                 \
        }                                                                                                \
    } while (false)

// Before a test judges what was heard after sample `from`: fails, saying so,
// when the recording itself has a hole there.
#define ZV_VERIFY_RECORDED_WHOLE(server, from)                                \
    do {                                                                      \
        const QString zvLost = (server).lostIn(from);                         \
        QVERIFY2(zvLost.isEmpty(), qPrintable(zvLost));                       \
    } while (false)
