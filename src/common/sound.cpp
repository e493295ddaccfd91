#include "sound.h"

#include <QAudio>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <mutex>
#include <optional>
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

// The samples of a sound in the form the audio device takes them; an invalid
// format when the file's samples are of a kind this player does not play.
struct Pcm {
    QAudioFormat format;
    QByteArray samples;
};

Pcm toPcm(const QByteArray& wav, const WavLayout& layout)
{
    Pcm pcm;
    QAudioFormat::SampleFormat sampleFormat = QAudioFormat::Unknown;
    if (layout.tag == 1 && layout.bitsPerSample == 8)
        sampleFormat = QAudioFormat::UInt8;
    else if (layout.tag == 1 && layout.bitsPerSample == 16)
        sampleFormat = QAudioFormat::Int16;
    else if (layout.tag == 1 && layout.bitsPerSample == 32)
        sampleFormat = QAudioFormat::Int32;
    else if (layout.tag == 3 && layout.bitsPerSample == 32)
        sampleFormat = QAudioFormat::Float;
    if (sampleFormat == QAudioFormat::Unknown || layout.channels <= 0 || layout.sampleRate <= 0)
        return pcm;
    pcm.format.setSampleFormat(sampleFormat);
    pcm.format.setChannelCount(layout.channels);
    pcm.format.setSampleRate(layout.sampleRate);
    const qsizetype frame = pcm.format.bytesPerFrame();
    pcm.samples = wav.mid(layout.dataPos, layout.dataSize / frame * frame);
    return pcm;
}

class Voice;

// What the interface thread knows of one voice living on the audio thread.
struct VoiceState {
    std::mutex mutex;
    Voice* voice = nullptr;           // nullptr once the audio thread has shut down
    std::int64_t requestedAt = -1;    // tick count of the last play(), -1 before any
    std::uint64_t plays = 0;          // play() calls so far: what the device says of an earlier one is stale
    bool started = false;
    bool ended = false;
};

// One playable copy of a sound: an audio sink of its own reading the samples
// from memory. It lives on the audio thread, and reaches the device only on
// its first play.
class Voice final : public QObject {
public:
    Voice(std::shared_ptr<const Pcm> pcm, std::shared_ptr<VoiceState> state, QObject* parent)
        : QObject(parent), pcm_(std::move(pcm)), state_(std::move(state))
    {
        buffer_.setData(pcm_->samples);
    }

    ~Voice() override
    {
        delete sink_;   // before the buffer it reads
    }

    void play(std::uint64_t play, float level)
    {
        play_ = play;
        if (!pcm_->format.isValid()) {
            // Samples of a kind no device takes: the sound ends at once.
            std::lock_guard lock(state_->mutex);
            if (state_->plays == play_)
                state_->ended = true;
            return;
        }
        if (sink_ == nullptr && !openSink())
            return;   // no device: the wait for the end is bounded by the length
        sink_->stop();
        buffer_.close();
        buffer_.open(QIODevice::ReadOnly);
        sink_->setVolume(level);
        sink_->start(&buffer_);
    }

    void setLevel(float level)
    {
        if (sink_ != nullptr)
            sink_->setVolume(level);
    }

private:
    bool openSink()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(pcm_->format))
            return false;
        sink_ = new QAudioSink(device, pcm_->format, this);
        QObject::connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState) {
                sink_->stop();   // all the samples went out; reports StoppedState
                return;
            }
            std::lock_guard lock(state_->mutex);
            if (state_->plays != play_)
                return;
            if (state == QAudio::ActiveState)
                state_->started = true;
            else if (state == QAudio::StoppedState && state_->started)
                state_->ended = true;
        });
        return true;
    }

    std::shared_ptr<const Pcm> pcm_;
    std::shared_ptr<VoiceState> state_;
    QBuffer buffer_;
    QAudioSink* sink_ = nullptr;
    std::uint64_t play_ = 0;
};

// The audio thread: an audio sink feeds its device from the event loop of the
// thread it lives in, and the interface thread may be blocked waiting for a sound.
class AudioHost {
public:
    static AudioHost* instance()
    {
        static AudioHost* host = nullptr;
        static bool shutDown = false;
        if (host == nullptr && !shutDown && QCoreApplication::instance() != nullptr) {
            host = new AudioHost;
            qAddPostRoutine([] {
                shutDown = true;
                delete host;
                host = nullptr;
            });
        }
        return host;
    }

    std::shared_ptr<VoiceState> createVoice(const std::shared_ptr<const Pcm>& pcm)
    {
        auto state = std::make_shared<VoiceState>();
        QMetaObject::invokeMethod(
            context_,
            [this, state, pcm] {
                auto* voice = new Voice(pcm, state, context_);
                std::lock_guard lock(state->mutex);
                state->voice = voice;
            },
            Qt::BlockingQueuedConnection);
        std::lock_guard lock(mutex_);
        std::erase_if(states_, [](const std::weak_ptr<VoiceState>& weak) { return weak.expired(); });
        states_.push_back(state);
        return state;
    }

    static float linearVolume(int volume)
    {
        const qreal level = qBound(0, volume, 100) / 100.0;
        return static_cast<float>(QAudio::convertVolume(level, QAudio::LogarithmicVolumeScale,
                                                        QAudio::LinearVolumeScale));
    }

private:
    AudioHost()
    {
        thread_.setObjectName(QStringLiteral("audio"));
        context_ = new QObject;
        context_->moveToThread(&thread_);
        thread_.start();
    }

    ~AudioHost()
    {
        {
            std::lock_guard lock(mutex_);
            for (const auto& weak : states_) {
                if (auto state = weak.lock()) {
                    std::lock_guard stateLock(state->mutex);
                    state->voice = nullptr;
                }
            }
        }
        QObject* context = context_;
        QMetaObject::invokeMethod(context, [context] { delete context; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    QThread thread_;
    QObject* context_ = nullptr;
    std::mutex mutex_;
    std::vector<std::weak_ptr<VoiceState>> states_;
};

class PcmSound final : public Sound {
public:
    PcmSound(std::shared_ptr<const Pcm> pcm, std::int64_t lengthTicks, int volume,
             std::shared_ptr<VoiceState> state)
        : Sound(lengthTicks), pcm_(std::move(pcm)), state_(std::move(state))
    {
        Sound::setVolume(volume);
    }

    ~PcmSound() override
    {
        std::lock_guard lock(state_->mutex);
        if (state_->voice != nullptr)
            state_->voice->deleteLater();
        state_->voice = nullptr;
    }

    static std::unique_ptr<Sound> create(std::shared_ptr<const Pcm> pcm, std::int64_t lengthTicks,
                                         int volume)
    {
        AudioHost* host = AudioHost::instance();
        if (host == nullptr)
            return nullptr;
        auto state = host->createVoice(pcm);
        return std::make_unique<PcmSound>(std::move(pcm), lengthTicks, volume, std::move(state));
    }

    void play() override
    {
        std::lock_guard lock(state_->mutex);
        state_->requestedAt = platform::Ticks();
        state_->started = false;
        state_->ended = false;
        const std::uint64_t play = ++state_->plays;
        if (Voice* voice = state_->voice) {
            const float level = AudioHost::linearVolume(volume());
            QMetaObject::invokeMethod(voice, [voice, play, level] { voice->play(play, level); },
                                      Qt::QueuedConnection);
        }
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
        return create(pcm_, lengthTicks(), volume());
    }

    void setVolume(int volume) override
    {
        Sound::setVolume(volume);
        std::lock_guard lock(state_->mutex);
        if (Voice* voice = state_->voice) {
            const float level = AudioHost::linearVolume(volume);
            QMetaObject::invokeMethod(voice, [voice, level] { voice->setLevel(level); },
                                      Qt::QueuedConnection);
        }
    }

private:
    std::shared_ptr<const Pcm> pcm_;
    std::shared_ptr<VoiceState> state_;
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
    if (!layout)
        return nullptr;
    const std::int64_t lengthTicks = (lengthMs(*layout) * 60 + 999) / 1000;
    return PcmSound::create(std::make_shared<const Pcm>(toPcm(wav, *layout)), lengthTicks, 100);
}
