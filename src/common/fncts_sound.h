#pragma once
// Beeps, pauses, sounds through a rate limiter, and the clipboard.
#include <QString>

class Sound;

namespace Fncts {

void BeepNbT(int count);
void Pause(int ticks);
void PlayT(Sound* sound, bool wait);
void PressPapTxt(const QString& text);

} // namespace Fncts
