#include "fncts_sound.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "seams.h"
#include "sound.h"
#include "ticks.h"

namespace Fncts {
namespace {

constexpr std::int64_t ticksPerDecayStep = 12;
constexpr std::int64_t soundLimit = 50;
constexpr std::int64_t failurePenaltyTicks = 120;
constexpr int ticksBetweenBeeps = 10;

// The rate limiter of PlayT, shared by all sounds for the whole run.
std::int64_t iNbrSon = 0;
std::int64_t TpDerTicks = 0;

// Copies made to play over a sound still playing; each is kept until it ends.
std::vector<std::unique_ptr<Sound>>& playingCopies()
{
    static std::vector<std::unique_ptr<Sound>> copies;
    return copies;
}

void dropFinishedCopies()
{
    auto& copies = playingCopies();
    copies.erase(std::remove_if(copies.begin(), copies.end(),
                                [](const std::unique_ptr<Sound>& copy) { return !copy->isPlaying(); }),
                 copies.end());
}

void sleepABit()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits for the end of a sound, never longer than its length and a margin:
// without an audio device the end is never reported.
void waitUntilStopped(const Sound& sound)
{
    const std::int64_t limit = platform::Ticks() + sound.lengthTicks() + Sound::endMarginTicks;
    while (sound.isPlaying() && platform::Ticks() < limit)
        sleepABit();
}

} // namespace

void Pause(int ticks)
{
    const std::int64_t start = platform::Ticks();
    while (platform::Ticks() < start + ticks)
        sleepABit();
}

void BeepNbT(int count)
{
    if (count < 1)
        return;
    Seams::beeper().beep();
    for (int i = 2; i <= count; ++i) {
        Pause(ticksBetweenBeeps);
        Seams::beeper().beep();
    }
}

void PlayT(Sound* sound, bool wait)
{
    const std::int64_t elapsed = platform::Ticks() - TpDerTicks;
    const std::int64_t decay = elapsed > 0 ? elapsed / ticksPerDecayStep : 0;
    iNbrSon = std::max<std::int64_t>(0, iNbrSon - decay);
    if (iNbrSon >= soundLimit)
        return;
    TpDerTicks = platform::Ticks();
    ++iNbrSon;
    if (sound == nullptr)
        return;

    try {
        dropFinishedCopies();
        if (sound->isPlaying()) {
            std::unique_ptr<Sound> copy = sound->clone();
            if (!copy) {
                TpDerTicks += failurePenaltyTicks;
                return;
            }
            copy->play();
            Sound& playing = *copy;
            playingCopies().push_back(std::move(copy));
            if (wait)
                waitUntilStopped(playing);
        } else {
            sound->play();
            if (wait)
                waitUntilStopped(*sound);
        }
    } catch (...) {
        TpDerTicks += failurePenaltyTicks;
    }
}

void PressPapTxt(const QString& text)
{
    Seams::clipboard().setText(text);
}

} // namespace Fncts
