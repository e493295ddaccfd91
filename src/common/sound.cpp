#include "sound.h"

#include <QAudio>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <QtEndian>
#include <mutex>
#include <vector>

#include "ticks.h"

namespace {

// What the interface thread knows of one QSoundEffect living on the audio thread.
struct EffectState {
    std::mutex mutex;
    QSoundEffect* effect = nullptr;   // nullptr once the audio thread has shut down
    std::int64_t requestedAt = -1;    // tick count of the last play(), -1 before any
    bool started = false;
    bool ended = false;
};

// The audio thread: QSoundEffect feeds its device from the event loop of the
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

    std::shared_ptr<EffectState> createEffect(const QUrl& source, int volume)
    {
        auto state = std::make_shared<EffectState>();
        QMetaObject::invokeMethod(
            context_,
            [this, state, source, volume] {
                auto* effect = new QSoundEffect(context_);
                effect->setSource(source);
                effect->setVolume(linearVolume(volume));
                QObject::connect(effect, &QSoundEffect::playingChanged, effect, [state, effect] {
                    std::lock_guard lock(state->mutex);
                    if (effect->isPlaying())
                        state->started = true;
                    else if (state->started)
                        state->ended = true;
                });
                QObject::connect(effect, &QSoundEffect::statusChanged, effect, [state, effect] {
                    if (effect->status() == QSoundEffect::Error) {
                        std::lock_guard lock(state->mutex);
                        state->ended = true;
                    }
                });
                std::lock_guard lock(state->mutex);
                state->effect = effect;
            },
            Qt::BlockingQueuedConnection);
        std::lock_guard lock(mutex_);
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
                    state->effect = nullptr;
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
    std::vector<std::weak_ptr<EffectState>> states_;
};

class EffectSound final : public Sound {
public:
    EffectSound(const QUrl& source, std::int64_t lengthTicks, int volume,
                std::shared_ptr<EffectState> state)
        : Sound(lengthTicks), source_(source), state_(std::move(state))
    {
        Sound::setVolume(volume);
    }

    ~EffectSound() override
    {
        std::lock_guard lock(state_->mutex);
        if (state_->effect != nullptr)
            state_->effect->deleteLater();
        state_->effect = nullptr;
    }

    static std::unique_ptr<Sound> create(const QUrl& source, std::int64_t lengthTicks, int volume)
    {
        AudioHost* host = AudioHost::instance();
        if (host == nullptr)
            return nullptr;
        return std::make_unique<EffectSound>(source, lengthTicks, volume,
                                             host->createEffect(source, volume));
    }

    void play() override
    {
        std::lock_guard lock(state_->mutex);
        state_->requestedAt = platform::Ticks();
        state_->started = false;
        state_->ended = false;
        if (QSoundEffect* effect = state_->effect)
            QMetaObject::invokeMethod(effect, [effect] { effect->play(); }, Qt::QueuedConnection);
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
        return create(source_, lengthTicks(), volume());
    }

    void setVolume(int volume) override
    {
        Sound::setVolume(volume);
        std::lock_guard lock(state_->mutex);
        if (QSoundEffect* effect = state_->effect) {
            const float level = AudioHost::linearVolume(volume);
            QMetaObject::invokeMethod(effect, [effect, level] { effect->setVolume(level); },
                                      Qt::QueuedConnection);
        }
    }

private:
    QUrl source_;
    std::shared_ptr<EffectState> state_;
};

} // namespace

std::int64_t Sound::wavLengthMs(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return -1;
    const auto* bytes = reinterpret_cast<const uchar*>(wav.constData());
    std::int64_t byteRate = 0;
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const std::int64_t size = qFromLittleEndian<quint32>(bytes + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= wav.size())
            byteRate = qFromLittleEndian<quint32>(bytes + body + 8);
        if (id == "data") {
            if (byteRate <= 0)
                return -1;
            const std::int64_t present = std::min<std::int64_t>(size, wav.size() - body);
            return present * 1000 / byteRate;
        }
        pos = body + size + (size & 1);
    }
    return -1;
}

std::unique_ptr<Sound> Sound::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const std::int64_t lengthMs = wavLengthMs(file.readAll());
    if (lengthMs < 0)
        return nullptr;
    const QUrl source = path.startsWith(QLatin1String(":/"))
                            ? QUrl(QLatin1String("qrc") + path)
                            : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    const std::int64_t lengthTicks = (lengthMs * 60 + 999) / 1000;
    return EffectSound::create(source, lengthTicks, 100);
}
