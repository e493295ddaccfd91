#include "sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ticks.h"

namespace {

// Where a WAV file's sound data lies and how it is laid out.
struct WavLayout {
    int tag = 0;                  // 1 PCM integers, 3 IEEE floats
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::int64_t byteRate = 0;
    qsizetype dataPos = -1;
    qsizetype dataSize = 0;       // the data present in the file
};

std::optional<WavLayout> readWavLayout(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(wav.constData());
    WavLayout layout;
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const std::int64_t size = qFromLittleEndian<quint32>(bytes + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= wav.size()) {
            layout.tag = qFromLittleEndian<quint16>(bytes + body);
            layout.channels = qFromLittleEndian<quint16>(bytes + body + 2);
            layout.sampleRate = int(qFromLittleEndian<quint32>(bytes + body + 4) & 0x7fffffff);
            layout.byteRate = qFromLittleEndian<quint32>(bytes + body + 8);
            layout.bitsPerSample = qFromLittleEndian<quint16>(bytes + body + 14);
            // WAVE_FORMAT_EXTENSIBLE: the kind of samples opens its sub-format.
            if (layout.tag == 0xFFFE && size >= 40 && body + 26 <= wav.size())
                layout.tag = qFromLittleEndian<quint16>(bytes + body + 24);
        }
        if (id == "data") {
            if (layout.byteRate <= 0)
                return std::nullopt;
            layout.dataPos = body;
            layout.dataSize = qsizetype(std::min<std::int64_t>(size, wav.size() - body));
            return layout;
        }
        pos = body + size + (size & 1);
    }
    return std::nullopt;
}

std::int64_t lengthMs(const WavLayout& layout)
{
    return std::int64_t(layout.dataSize) * 1000 / layout.byteRate;
}

// The samples of a sound in the form the sound server takes them; no valid
// sample format when the file's samples are of a kind this player does not play.
struct Pcm {
    pa_sample_spec sampleSpec{PA_SAMPLE_INVALID, 0, 0};
    QByteArray samples;

    bool playable() const { return pa_sample_spec_valid(&sampleSpec) != 0; }
};

Pcm toPcm(const QByteArray& wav, const WavLayout& layout)
{
    Pcm pcm;
    pa_sample_format_t format = PA_SAMPLE_INVALID;
    if (layout.tag == 1 && layout.bitsPerSample == 8)
        format = PA_SAMPLE_U8;
    else if (layout.tag == 1 && layout.bitsPerSample == 16)
        format = PA_SAMPLE_S16LE;
    else if (layout.tag == 1 && layout.bitsPerSample == 32)
        format = PA_SAMPLE_S32LE;
    else if (layout.tag == 3 && layout.bitsPerSample == 32)
        format = PA_SAMPLE_FLOAT32LE;
    const pa_sample_spec sampleSpec{format, std::uint32_t(layout.sampleRate), std::uint8_t(layout.channels)};
    if (format == PA_SAMPLE_INVALID || layout.channels <= 0 || layout.channels > int(PA_CHANNELS_MAX)
        || pa_sample_spec_valid(&sampleSpec) == 0)
        return pcm;
    pcm.sampleSpec = sampleSpec;
    const qsizetype frame = qsizetype(pa_frame_size(&sampleSpec));
    pcm.samples = wav.mid(layout.dataPos, layout.dataSize / frame * frame);
    return pcm;
}

// The volume setting (0 to 100, heard on a logarithmic scale) as a gain.
double linearGain(int volume)
{
    const double level = std::clamp(volume, 0, 100) / 100.0;
    if (level > 0.99)
        return 1.0;
    return -std::log(1.0 - level) / std::log(100.0);
}

// What the interface thread knows of one sound: its plays and their outcome.
struct VoiceState {
    std::mutex mutex;
    std::int64_t requestedAt = -1;    // tick count of the last play(), -1 before any
    std::uint64_t plays = 0;          // play() calls so far: what the server says of an earlier one is stale
    bool ended = false;

    void end(std::uint64_t play)
    {
        std::lock_guard lock(mutex);
        if (plays == play)
            ended = true;
    }
};

using Clock = std::chrono::steady_clock;

// What the interface thread asks of the sound thread.
struct Request {
    enum class Kind { Play, Stop, Gain, Hold, Close };
    Kind kind = Kind::Close;
    std::shared_ptr<VoiceState> state;
    std::uint64_t id = 0;
    std::shared_ptr<const Pcm> pcm;
    std::int64_t lengthMs = 0;
    double gain = 1.0;
    Clock::time_point startBy{};   // a play not handed to the server by then is given up
};

// The program's connection to the sound server, on a thread of the program's
// own that runs libpulse's loop: every call into libpulse is made there. The
// interface thread hands its requests over through a queue whose lock is held
// only to push or take them, wakes the loop through an eventfd and returns;
// the outcome of a play comes back through its VoiceState. So no device, a
// device that goes away, a stalled, killed or stuck server, or a libpulse that
// never returns from a call cost a click nothing: the sound is skipped, and
// the interface's wait for a play ends once its length and a margin have
// passed, whatever the sound thread does.
//
// A play is heard whole or not at all: the server is given the whole sound at
// once, into a short buffer with room for all of it. A play not handed over by
// its deadline (no server, a stalled one) is given up; one handed over is
// never cut, not by its deadline, a new play of its sound or the end of its
// Sound: it ends by itself, and only a stream that is never played out is
// closed, its length and a bound after it was handed over or started.
class AudioHost {
public:
    // The host, started on the first call while the application runs; nullptr
    // before the application and once it has ended. A host whose thread has
    // left a request untaken for a long time is stuck inside libpulse: it is
    // left where it is and a new one takes over, so that sounds come back.
    static AudioHost* instance()
    {
        if (shutDown_ || QCoreApplication::instance() == nullptr)
            return host_;
        if (host_ != nullptr && host_->stuck()) {
            host_->abandon();
            host_ = nullptr;
        }
        if (host_ == nullptr) {
            if (!postRoutineAdded_) {
                postRoutineAdded_ = true;
                qAddPostRoutine(&AudioHost::shutDown);
            }
            host_ = new AudioHost;
        }
        return host_;
    }

    static AudioHost* existing() { return host_; }

    void play(const std::shared_ptr<VoiceState>& state, std::uint64_t id,
              const std::shared_ptr<const Pcm>& pcm, std::int64_t lengthTicks, double gain)
    {
        if (!pcm->playable() || pcm->samples.isEmpty() || failed_) {
            state->end(id);
            return;
        }
        Request request;
        request.kind = Request::Kind::Play;
        request.state = state;
        request.id = id;
        request.pcm = pcm;
        request.lengthMs = lengthTicks * 1000 / 60;
        request.gain = gain;
        request.startBy = Clock::now()
                          + std::chrono::milliseconds((lengthTicks + Sound::endMarginTicks) * 1000 / 60);
        send(std::move(request));
    }

    void stop(const std::shared_ptr<VoiceState>& state)
    {
        Request request;
        request.kind = Request::Kind::Stop;
        request.state = state;
        send(std::move(request));
    }

    void setGain(const std::shared_ptr<VoiceState>& state, double gain)
    {
        Request request;
        request.kind = Request::Kind::Gain;
        request.state = state;
        request.gain = gain;
        send(std::move(request));
    }

    void hold()
    {
        Request request;
        request.kind = Request::Kind::Hold;
        send(std::move(request));
    }

private:
    // One play of a sound: a playback stream of its own, so that copies overlap.
    struct Play {
        AudioHost* host = nullptr;
        std::shared_ptr<VoiceState> state;
        std::uint64_t id = 0;
        std::shared_ptr<const Pcm> pcm;
        std::int64_t lengthMs = 0;
        double gain = 1.0;
        pa_stream* stream = nullptr;
        bool handedOver = false;             // handed to the server: nothing but its end ends it
        std::size_t written = 0;
        pa_operation* operation = nullptr;   // the drain, then the latency asked for
        // Before it is handed over, its deadline; then the bound of a play
        // that the server never plays out; after the drain, the device's latency.
        pa_time_event* timer = nullptr;
        std::list<Play>::iterator self;

        pa_cvolume volume() const
        {
            pa_cvolume volume;
            pa_cvolume_set(&volume, pcm->sampleSpec.channels, pa_sw_volume_from_linear(gain));
            return volume;
        }
    };

    // Past it (and the sound's length), a play handed over that has not
    // reached its end is closed: the server never plays it out.
    static constexpr std::chrono::milliseconds handedOverBound{2'000};
    // Attempts to connect are this far apart at least.
    static constexpr std::chrono::milliseconds retryPeriod{1'000};
    // The short buffer asked of the server, as event sounds do: it sets the
    // sink's latency, and so how late a sound and its end are heard.
    static constexpr pa_usec_t targetLatency = 40 * PA_USEC_PER_MSEC;
    // A request left untaken this long means the sound thread is stuck.
    static constexpr std::chrono::milliseconds stuckAfter{2'000};
    // How long the end of the program waits for the sound thread to close.
    static constexpr std::chrono::milliseconds closeBound{300};

    AudioHost()
    {
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd_ < 0) {
            failed_ = true;
            return;
        }
        // The sound thread writes to the server: a server gone must give it
        // an error, not end the program by SIGPIPE. A thread takes the signal
        // mask of the thread that starts it.
        sigset_t pipe;
        sigset_t before;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &before);
        try {
            thread_ = std::thread([this] { run(); });
        } catch (...) {
            failed_ = true;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    // Only for a host whose thread has ended.
    ~AudioHost()
    {
        if (wakeFd_ >= 0)
            ::close(wakeFd_);
    }

    // At the end of the program: the sound thread is asked to close and
    // waited for a bounded time. One that does not answer is left as it is,
    // reachable from here, and the program ends without it.
    static void shutDown()
    {
        shutDown_ = true;
        AudioHost* host = host_;
        host_ = nullptr;
        if (host == nullptr)
            return;
        if (!host->thread_.joinable()) {
            delete host;
            return;
        }
        Request request;
        request.kind = Request::Kind::Close;
        host->send(std::move(request));
        bool closed = false;
        {
            std::unique_lock lock(host->closeMutex_);
            closed = host->closeAnswered_.wait_for(lock, closeBound, [host] { return host->closed_; });
        }
        if (closed) {
            host->thread_.join();
            delete host;
        } else {
            host->thread_.detach();
            abandoned().push_back(host);
        }
    }

    static std::vector<AudioHost*>& abandoned()
    {
        static std::vector<AudioHost*> hosts;
        return hosts;
    }

    bool stuck() const
    {
        std::lock_guard lock(queueMutex_);
        return !queue_.empty() && Clock::now() - queuedSince_ > stuckAfter;
    }

    // Gives up a stuck host: should its thread ever come back, it closes.
    void abandon()
    {
        {
            std::lock_guard lock(queueMutex_);
            queue_.clear();
            Request request;
            request.kind = Request::Kind::Close;
            queue_.push_back(std::move(request));
        }
        thread_.detach();
        abandoned().push_back(this);
    }

    void send(Request request)
    {
        if (failed_) {
            if (request.kind == Request::Kind::Play)
                request.state->end(request.id);
            return;
        }
        bool wake = false;
        {
            std::lock_guard lock(queueMutex_);
            wake = queue_.empty();
            if (wake)
                queuedSince_ = Clock::now();
            queue_.push_back(std::move(request));
        }
        // The loop takes the whole queue at each wake-up: once is enough.
        if (wake) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
        }
    }

    // The sound thread.
    void run()
    {
        loop_ = pa_mainloop_new();
        if (loop_ != nullptr) {
            api_ = pa_mainloop_get_api(loop_);
            wake_ = api_->io_new(api_, wakeFd_, PA_IO_EVENT_INPUT, &AudioHost::onWake, this);
            connect();   // at once, so that the first sound finds the server ready
            int result = 0;
            pa_mainloop_run(loop_, &result);
            pa_mainloop_free(loop_);
            loop_ = nullptr;
        } else {
            failed_ = true;
        }
        std::lock_guard lock(closeMutex_);
        closed_ = true;
        closeAnswered_.notify_all();
    }

    static void onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* userdata)
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(fd, &count, sizeof count);
        static_cast<AudioHost*>(userdata)->serve();
    }

    void serve()
    {
        std::deque<Request> requests;
        {
            std::lock_guard lock(queueMutex_);
            requests.swap(queue_);
        }
        for (Request& request : requests) {
            switch (request.kind) {
            case Request::Kind::Play:
                startPlay(request);
                break;
            case Request::Kind::Stop:
                dropWaiting(request.state.get());
                break;
            case Request::Kind::Gain:
                setGain(request.state.get(), request.gain);
                break;
            case Request::Kind::Hold:
                // A sound library that never returns, for the tests.
                for (;;)
                    std::this_thread::sleep_for(std::chrono::hours(1));
            case Request::Kind::Close:
                close();
                return;
            }
        }
    }

    void close()
    {
        while (!plays_.empty())
            finish(plays_.front());
        dropContext();
        if (retry_ != nullptr) {
            api_->time_free(retry_);
            retry_ = nullptr;
        }
        api_->io_free(wake_);
        wake_ = nullptr;
        pa_mainloop_quit(loop_, 0);
    }

    void startPlay(const Request& request)
    {
        // A new play of a sound replaces those of its plays not yet handed to
        // the server; those handed over end by themselves.
        dropWaiting(request.state.get());
        auto& play = plays_.emplace_back();
        play.host = this;
        play.state = request.state;
        play.id = request.id;
        play.pcm = request.pcm;
        play.lengthMs = request.lengthMs;
        play.gain = request.gain;
        play.self = std::prev(plays_.end());
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(request.startBy - Clock::now());
        if (left.count() <= 0) {
            finish(play);
            return;
        }
        play.timer = timeIn(pa_usec_t(left.count()), &AudioHost::onTimer, &play);

        const pa_context_state_t contextState =
            context_ != nullptr ? pa_context_get_state(context_) : PA_CONTEXT_FAILED;
        if (contextState == PA_CONTEXT_READY)
            startStream(play);
        else if (!PA_CONTEXT_IS_GOOD(contextState))
            connectSoon();   // the play starts once the server answers, or ends with the attempt
    }

    void setGain(const VoiceState* state, double gain)
    {
        for (Play& play : plays_) {
            if (play.state.get() != state)
                continue;
            play.gain = gain;
            if (play.stream != nullptr && pa_stream_get_state(play.stream) == PA_STREAM_READY) {
                const pa_cvolume volume = play.volume();
                pa_operation* operation = pa_context_set_sink_input_volume(
                    context_, pa_stream_get_index(play.stream), &volume, nullptr, nullptr);
                if (operation != nullptr)
                    pa_operation_unref(operation);
            }
        }
    }

    // A new connection, at once or once a period has passed since the last
    // attempt or the loss of the server.
    void connectSoon()
    {
        if (retry_ != nullptr)
            return;
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(nextAttempt_ - Clock::now());
        if (wait.count() <= 0) {
            connect();
            return;
        }
        retry_ = timeIn(pa_usec_t(wait.count()), &AudioHost::onRetry, this);
    }

    static void onRetry(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* userdata)
    {
        auto* host = static_cast<AudioHost*>(userdata);
        api->time_free(event);
        host->retry_ = nullptr;
        host->connect();
    }

    void connect()
    {
        dropContext();
        nextAttempt_ = Clock::now() + retryPeriod;
        context_ = pa_context_new(api_, "Zorvane");
        if (context_ == nullptr) {
            endWaitingPlays();
            return;
        }
        pa_context_set_state_callback(context_, &AudioHost::onContextState, this);
        // The program never starts a sound server of its own.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            endWaitingPlays();
    }

    void dropContext()
    {
        if (context_ == nullptr)
            return;
        eachPlay([](const Play& play) { return play.stream != nullptr; });
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }

    static void onContextState(pa_context* context, void* userdata)
    {
        auto* host = static_cast<AudioHost*>(userdata);
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) {
            host->eachPlay([](const Play& play) { return play.stream == nullptr; },
                           [host](Play& play) { host->startStream(play); });
        } else if (!PA_CONTEXT_IS_GOOD(state)) {
            host->nextAttempt_ = std::max(host->nextAttempt_, Clock::now() + retryPeriod);
            host->endWaitingPlays();
        }
    }

    // The plays that wait for a connection that has failed are skipped.
    void endWaitingPlays()
    {
        eachPlay([](const Play& play) { return play.stream == nullptr; });
    }

    void startStream(Play& play)
    {
        const Pcm& pcm = *play.pcm;
        play.stream = pa_stream_new(context_, "Zorvane", &pcm.sampleSpec, nullptr);
        if (play.stream == nullptr) {
            finish(play);
            return;
        }
        pa_stream_set_state_callback(play.stream, &AudioHost::onStreamState, &play);
        pa_stream_set_started_callback(play.stream, &AudioHost::onStarted, &play);
        // A short buffer, but room for the whole sound: it is all handed over
        // at once, so that a client late to refill leaves no gap in it.
        const auto size = std::uint32_t(pcm.samples.size());
        pa_buffer_attr attr;
        attr.maxlength = size;
        attr.tlength = std::uint32_t(std::min<std::size_t>(size, pa_usec_to_bytes(targetLatency, &pcm.sampleSpec)));
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        const pa_cvolume volume = play.volume();
        if (pa_stream_connect_playback(play.stream, nullptr, &attr, PA_STREAM_NOFLAGS, &volume, nullptr) < 0)
            finish(play);
    }

    static void onStreamState(pa_stream* stream, void* userdata)
    {
        auto& play = *static_cast<Play*>(userdata);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            pa_stream_set_write_callback(stream, &AudioHost::onWritable, &play);
            play.host->feed(play);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            play.host->finish(play);   // a device gone, a server gone: the sound is over
            break;
        default:
            break;
        }
    }

    // The server plays the sound: the bound of a play that is never played
    // out counts from now.
    static void onStarted(pa_stream*, void* userdata)
    {
        auto& play = *static_cast<Play*>(userdata);
        play.host->restart(play.timer, handedOverBoundUsec(play));
    }

    static pa_usec_t handedOverBoundUsec(const Play& play)
    {
        return pa_usec_t(play.lengthMs + handedOverBound.count()) * PA_USEC_PER_MSEC;
    }

    static void onWritable(pa_stream*, size_t, void* userdata)
    {
        auto& play = *static_cast<Play*>(userdata);
        play.host->feed(play);
    }

    // Hands the server the sound (the first time as much as its buffer holds,
    // which is all of it), then asks it to play out what it holds: the drain
    // ends once the last sample has been played.
    void feed(Play& play)
    {
        const QByteArray& samples = play.pcm->samples;
        std::size_t room = pa_stream_writable_size(play.stream);
        if (room == std::size_t(-1)) {
            finish(play);
            return;
        }
        if (play.written == 0) {
            if (const pa_buffer_attr* attr = pa_stream_get_buffer_attr(play.stream))
                room = std::max<std::size_t>(room, attr->maxlength);
        }
        const std::size_t count = std::min(room, std::size_t(samples.size()) - play.written);
        if (count > 0
            && pa_stream_write(play.stream, samples.constData() + play.written, count, nullptr, 0,
                               PA_SEEK_RELATIVE) < 0) {
            finish(play);
            return;
        }
        if (play.written == 0 && count > 0) {
            // Handed over: from now on the server plays it whenever it can, and
            // only one that never plays it out has it closed.
            play.handedOver = true;
            restart(play.timer, handedOverBoundUsec(play));
        }
        play.written += count;
        if (play.written < std::size_t(samples.size()) || play.operation != nullptr)
            return;
        pa_stream_set_write_callback(play.stream, nullptr, nullptr);
        play.operation = pa_stream_drain(play.stream, &AudioHost::onDrained, &play);
        if (play.operation == nullptr)
            finish(play);
    }

    // The server has played out what it held of the sound; what the device
    // still holds of it is heard within the sink's latency, asked for now.
    static void onDrained(pa_stream* stream, int, void* userdata)
    {
        auto& play = *static_cast<Play*>(userdata);
        pa_operation_unref(play.operation);
        play.operation = pa_stream_update_timing_info(stream, &AudioHost::onTimed, &play);
        if (play.operation == nullptr)
            play.host->finish(play);
    }

    static void onTimed(pa_stream* stream, int success, void* userdata)
    {
        auto& play = *static_cast<Play*>(userdata);
        pa_operation_unref(play.operation);
        play.operation = nullptr;
        pa_usec_t latency = 0;
        int negative = 0;
        if (!success || pa_stream_get_latency(stream, &latency, &negative) < 0 || negative || latency == 0) {
            play.host->finish(play);
            return;
        }
        play.host->restart(play.timer, latency);
    }

    static void onTimer(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata)
    {
        auto& play = *static_cast<Play*>(userdata);
        play.host->finish(play);
    }

    // The plays of a sound not yet handed to the server are given up.
    void dropWaiting(const VoiceState* state)
    {
        eachPlay([state](const Play& play) { return play.state.get() == state && !play.handedOver; });
    }

    // Does `act` to each play that `which` picks (without `act`, ends it);
    // `act` may end the play it is given.
    template <typename Which, typename Act>
    void eachPlay(Which which, Act act)
    {
        for (auto it = plays_.begin(); it != plays_.end();) {
            Play& play = *it++;
            if (which(play))
                act(play);
        }
    }

    template <typename Which>
    void eachPlay(Which which)
    {
        eachPlay(which, [this](Play& play) { finish(play); });
    }

    static timeval after(pa_usec_t usec)
    {
        timeval when{};
        pa_timeval_add(pa_gettimeofday(&when), usec);
        return when;
    }

    pa_time_event* timeIn(pa_usec_t usec, pa_time_event_cb_t callback, void* userdata)
    {
        const timeval when = after(usec);
        return api_->time_new(api_, &when, callback, userdata);
    }

    void restart(pa_time_event* event, pa_usec_t usec)
    {
        const timeval when = after(usec);
        api_->time_restart(event, &when);
    }

    // Ends a play: the sound is over for whoever waits on it, its stream is
    // closed and nothing of it is left to call back.
    void finish(Play& play)
    {
        if (play.operation != nullptr) {
            pa_operation_cancel(play.operation);
            pa_operation_unref(play.operation);
        }
        if (play.stream != nullptr) {
            pa_stream_set_write_callback(play.stream, nullptr, nullptr);
            pa_stream_set_started_callback(play.stream, nullptr, nullptr);
            if (pa_stream_get_state(play.stream) == PA_STREAM_CREATING) {
                // The server has not made the stream yet (a stalled server):
                // it cannot be closed before it is made, so it is closed then.
                pa_stream_set_state_callback(play.stream, &AudioHost::closeOnceMade, nullptr);
            } else {
                pa_stream_set_state_callback(play.stream, nullptr, nullptr);
                if (pa_stream_get_state(play.stream) == PA_STREAM_READY)
                    pa_stream_disconnect(play.stream);
                pa_stream_unref(play.stream);
            }
        }
        if (play.timer != nullptr)
            api_->time_free(play.timer);
        play.state->end(play.id);
        plays_.erase(play.self);
    }

    // A stream given up while the server was making it: closed once made,
    // let go once closed (or once its connection is gone).
    static void closeOnceMade(pa_stream* stream, void*)
    {
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            pa_stream_disconnect(stream);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            break;
        default:
            break;
        }
    }

    static inline AudioHost* host_ = nullptr;
    static inline bool shutDown_ = false;
    static inline bool postRoutineAdded_ = false;

    // Shared by both threads.
    int wakeFd_ = -1;
    std::atomic<bool> failed_{false};
    mutable std::mutex queueMutex_;
    std::deque<Request> queue_;
    Clock::time_point queuedSince_{};
    std::mutex closeMutex_;
    std::condition_variable closeAnswered_;
    bool closed_ = false;
    std::thread thread_;

    // The sound thread's alone.
    pa_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_io_event* wake_ = nullptr;
    pa_context* context_ = nullptr;
    pa_time_event* retry_ = nullptr;
    Clock::time_point nextAttempt_{};
    std::list<Play> plays_;
};

class PcmSound final : public Sound {
public:
    PcmSound(std::shared_ptr<const Pcm> pcm, std::int64_t lengthTicks, int volume)
        : Sound(lengthTicks), pcm_(std::move(pcm))
    {
        Sound::setVolume(volume);
    }

    ~PcmSound() override
    {
        if (AudioHost* host = AudioHost::existing())
            host->stop(state_);
    }

    void play() override
    {
        std::uint64_t id = 0;
        {
            std::lock_guard lock(state_->mutex);
            state_->requestedAt = platform::Ticks();
            state_->ended = false;
            id = ++state_->plays;
        }
        if (AudioHost* host = AudioHost::instance())
            host->play(state_, id, pcm_, lengthTicks(), linearGain(volume()));
        else
            state_->end(id);
    }

    bool isPlaying() const override
    {
        std::lock_guard lock(state_->mutex);
        if (state_->requestedAt < 0 || state_->ended)
            return false;
        return platform::Ticks() < state_->requestedAt + lengthTicks() + endMarginTicks;
    }

    std::unique_ptr<Sound> clone() const override
    {
        return std::make_unique<PcmSound>(pcm_, lengthTicks(), volume());
    }

    void setVolume(int volume) override
    {
        Sound::setVolume(volume);
        if (AudioHost* host = AudioHost::existing())
            host->setGain(state_, linearGain(volume));
    }

private:
    std::shared_ptr<const Pcm> pcm_;
    std::shared_ptr<VoiceState> state_ = std::make_shared<VoiceState>();
};

} // namespace

std::int64_t Sound::wavLengthMs(const QByteArray& wav)
{
    const std::optional<WavLayout> layout = readWavLayout(wav);
    return layout ? lengthMs(*layout) : -1;
}

std::unique_ptr<Sound> Sound::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray wav = file.readAll();
    const std::optional<WavLayout> layout = readWavLayout(wav);
    if (!layout || AudioHost::instance() == nullptr)
        return nullptr;
    const std::int64_t lengthTicks = (lengthMs(*layout) * 60 + 999) / 1000;
    return std::make_unique<PcmSound>(std::make_shared<const Pcm>(toPcm(wav, *layout)), lengthTicks, 100);
}

void holdSoundThreadForTests()
{
    if (AudioHost* host = AudioHost::instance())
        host->hold();
}
