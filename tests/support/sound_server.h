#pragma once
// A sound server of the test's own: PulseAudio in a private folder whose one
// output plays in real time into a pipe that the test reads, so that a test
// hears exactly what a device would have played. (A null sink's monitor is no
// such record: when a stream starts, the sink plays again what it had already
// rendered, and the monitor loses the start of the stream.) The output can be
// removed and put back, the server stopped, resumed or killed, as a user's
// headset or desktop does.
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
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// Reads the sink's pipe on a thread of its own, so that the sink never waits
// for a test busy elsewhere.
class SinkReader {
public:
    explicit SinkReader(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        if (fd_ >= 0)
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

    std::vector<std::int16_t> samples() const
    {
        std::lock_guard lock(mutex_);
        return samples_;
    }

private:
    void run()
    {
        std::vector<unsigned char> bytes;
        char buffer[8192];
        pollfd waiting{fd_, POLLIN, 0};
        while (!stop_) {
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const ssize_t count = ::read(fd_, buffer, sizeof buffer);
            if (count == 0)
                return;   // the sink is gone
            if (count < 0)
                continue;
            bytes.insert(bytes.end(), buffer, buffer + count);
            std::lock_guard lock(mutex_);
            std::size_t i = 0;
            for (; i + 1 < bytes.size(); i += 2)
                samples_.push_back(std::int16_t(std::uint16_t(bytes[i] | (bytes[i + 1] << 8))));
            bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(i));
        }
    }

    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
};

class SoundServer {
public:
    static constexpr int rate = 44100;   // the sink's and the program's sounds' rate: nothing is resampled
    static constexpr const char* sinkName = "zv_sink";

    SoundServer() = default;
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;
    ~SoundServer() { end(); }

    // Starts the server and its sink; false, with the reason in error(), when it cannot.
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

    // The program in this process, and the processes it starts, use this server.
    void useIt() const { qputenv("PULSE_SERVER", address().toLocal8Bit()); }

    bool addSink()
    {
        const QString pipe = dir_.filePath(QStringLiteral("sink%1.raw").arg(++sinks_));
        played_.reset();   // one reader of the pipe at a time
        QByteArray out;
        if (!pactl({QStringLiteral("load-module"), QStringLiteral("module-pipe-sink"),
                    QStringLiteral("file=") + pipe, QStringLiteral("sink_name=") + sinkName,
                    QStringLiteral("format=s16le"), QStringLiteral("rate=%1").arg(rate),
                    QStringLiteral("channels=1"), QStringLiteral("use_system_clock_for_timing=yes")},
                   &out))
            return fail(QStringLiteral("the sink does not load: ") + log());
        sinkModule_ = QString::fromLatin1(out.trimmed());
        played_ = std::make_unique<SinkReader>(pipe);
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

    void end()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        kill();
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
