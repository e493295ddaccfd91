#pragma once
// One of the program's sounds. The real one reads a WAV file into memory and
// plays it through the PulseAudio server (or a server that speaks its
// protocol) on a sound thread of the program's own: the interface thread only
// hands its requests over, so that no server, a lost or a stuck one never
// holds a click. Tests derive their own sounds from this class.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class Sound {
public:
    virtual ~Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Loads a WAV file (a file path or a ":/" resource path); nullptr when the
    // file cannot be read or is not a WAV file.
    static std::unique_ptr<Sound> load(const QString& path);

    // Length in milliseconds of the sound data of a WAV file, or -1.
    static std::int64_t wavLengthMs(const QByteArray& wav);

    virtual void play() = 0;
    // True from play() until the sound has ended; a sound that the sound
    // server never reports as ended counts as ended once its length and a
    // margin have passed.
    virtual bool isPlaying() const = 0;
    // An independent copy that can play over this one; nullptr when none can be made.
    virtual std::unique_ptr<Sound> clone() const = 0;

    int volume() const { return volume_; }
    virtual void setVolume(int volume) { volume_ = volume; }   // 0 to 100

    // Length of the sound in ticks (sixtieths of a second).
    std::int64_t lengthTicks() const { return lengthTicks_; }

    // Margin after the length beyond which a wait for the end gives up.
    static constexpr std::int64_t endMarginTicks = 30;

protected:
    explicit Sound(std::int64_t lengthTicks) : lengthTicks_(lengthTicks) {}

private:
    std::int64_t lengthTicks_ = 0;
    int volume_ = 100;
};

// For tests: the sound thread stops in its next callback for good, as a sound
// library that never returns would.
void holdSoundThreadForTests();
