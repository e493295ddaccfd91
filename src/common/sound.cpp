#include "sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <optional>
#include <csignal>
#include <pthread.h>
#include <pulse/pulseaudio.h>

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

// The program's connection to the sound server, on a thread of libpulse's own.
// Everything here is asynchronous: a call from the interface thread takes the
// loop's lock, which the loop holds only while it runs a callback (never while
// it waits on the server), hands a request over and returns. So no device, a
// device that goes away, a stalled or a killed server cost a click nothing: the
// sound is skipped, and every play is given up once its length and a margin
// have passed, whatever the server does.
class AudioHost {
public:
    // The host, started on the first call while the application runs; nullptr
    // before the application and once it has ended.
    static AudioHost* instance()
    {
        if (host_ == nullptr && !shutDown_ && QCoreApplication::instance() != nullptr) {
            host_ = new AudioHost;
            qAddPostRoutine([] {
                shutDown_ = true;
                delete host_;
                host_ = nullptr;
            });
        }
        return host_;
    }

    static AudioHost* existing() { return host_; }

    void play(const std::shared_ptr<VoiceState>& state, std::uint64_t id,
              const std::shared_ptr<const Pcm>& pcm, std::int64_t lengthTicks, double gain)
    {
        if (loop_ == nullptr || !pcm->playable() || pcm->samples.isEmpty()) {
            state->end(id);
            return;
        }
        Locked locked(loop_);
        stopLocked(state.get());
        auto& play = plays_.emplace_back();
        play.host = this;
        play.state = state;
        play.id = id;
        play.pcm = pcm;
        play.gain = gain;
        play.self = std::prev(plays_.end());
        const std::int64_t limitMs = (lengthTicks + Sound::endMarginTicks) * 1000 / 60;
        play.deadline = endIn(play, pa_usec_t(limitMs) * PA_USEC_PER_MSEC);

        const pa_context_state_t contextState =
            context_ != nullptr ? pa_context_get_state(context_) : PA_CONTEXT_FAILED;
        if (contextState == PA_CONTEXT_READY)
            startStream(play);
        else if (!PA_CONTEXT_IS_GOOD(contextState))
            connect();   // the play starts once the server answers, or ends with the attempt
    }

    void stop(const VoiceState* state)
    {
        if (loop_ == nullptr)
            return;
        Locked locked(loop_);
        stopLocked(state);
    }

    void setGain(const VoiceState* state, double gain)
    {
        if (loop_ == nullptr)
            return;
        Locked locked(loop_);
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

private:
    // One play of a sound: a playback stream of its own, so that copies overlap.
    struct Play {
        AudioHost* host = nullptr;
        std::shared_ptr<VoiceState> state;
        std::uint64_t id = 0;
        std::shared_ptr<const Pcm> pcm;
        double gain = 1.0;
        pa_stream* stream = nullptr;
        std::size_t written = 0;
        pa_operation* operation = nullptr;   // the drain, then the latency asked for
        pa_time_event* deadline = nullptr;   // past it the play is given up
        pa_time_event* heard = nullptr;      // the device's latency after the drain
        std::list<Play>::iterator self;

        pa_cvolume volume() const
        {
            pa_cvolume volume;
            pa_cvolume_set(&volume, pcm->sampleSpec.channels, pa_sw_volume_from_linear(gain));
            return volume;
        }
    };

    class Locked {
    public:
        explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
        ~Locked() { pa_threaded_mainloop_unlock(loop_); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    AudioHost()
    {
        loop_ = pa_threaded_mainloop_new();
        // The loop's thread writes to the server: a server gone must give it
        // an error, not end the program by SIGPIPE. The thread takes the
        // signal mask of the thread that starts it.
        sigset_t pipe;
        sigset_t before;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &before);
        if (loop_ != nullptr && pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (loop_ == nullptr)
            return;
        Locked locked(loop_);
        connect();   // at once, so that the first sound finds the server ready
    }

    ~AudioHost()
    {
        if (loop_ == nullptr)
            return;
        {
            Locked locked(loop_);
            while (!plays_.empty())
                finish(plays_.front());
            dropContext();
        }
        // The loop's thread waits on nothing but its own poll, which the stop wakes.
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    // A new connection, in place of a failed one; called with the lock held.
    void connect()
    {
        dropContext();
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Zorvane");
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
        // The whole sound (as much of it as the server takes) goes to the
        // server before it starts, so that a slow client leaves no gap in it.
        const auto size = std::uint32_t(pcm.samples.size());
        pa_buffer_attr attr;
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = size;
        attr.prebuf = size;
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

    static void onWritable(pa_stream*, size_t, void* userdata)
    {
        auto& play = *static_cast<Play*>(userdata);
        play.host->feed(play);
    }

    // Hands the server what it has room for, then asks it to play out what it
    // holds: the drain ends once the last sample has been played.
    void feed(Play& play)
    {
        const QByteArray& samples = play.pcm->samples;
        const std::size_t room = pa_stream_writable_size(play.stream);
        if (room == std::size_t(-1)) {
            finish(play);
            return;
        }
        const std::size_t count = std::min(room, std::size_t(samples.size()) - play.written);
        if (count > 0
            && pa_stream_write(play.stream, samples.constData() + play.written, count, nullptr, 0,
                               PA_SEEK_RELATIVE) < 0) {
            finish(play);
            return;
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
        // The deadline stands: whichever comes first ends the play.
        play.heard = play.host->endIn(play, latency);
    }

    static void onDeadline(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata)
    {
        auto& play = *static_cast<Play*>(userdata);
        play.host->finish(play);
    }

    void stopLocked(const VoiceState* state)
    {
        eachPlay([state](const Play& play) { return play.state.get() == state; });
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

    // A timer that ends the play after `usec`, on the loop.
    pa_time_event* endIn(Play& play, pa_usec_t usec)
    {
        timeval when{};
        pa_timeval_add(pa_gettimeofday(&when), usec);
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        return api->time_new(api, &when, &AudioHost::onDeadline, &play);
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
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        for (pa_time_event* event : {play.deadline, play.heard}) {
            if (event != nullptr)
                api->time_free(event);
        }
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

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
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
            host->stop(state_.get());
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
            host->setGain(state_.get(), linearGain(volume));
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
