#pragma once
// What the prime file button does, by the keys held and whether a prime file
// is set and present.
namespace FileButton {

enum class Action {
    OpenInApp,   // the prime file in the desktop's application for it
    Beep,        // Alt without a file to open
    Choose,      // choose an existing file and load it
    Save,        // save the list to a new file, which becomes the prime file
};

// Without Alt a plain click saves while no file is present and chooses another
// while one is; Shift does the other one.
constexpr Action decide(bool present, bool alt, bool shift)
{
    if (alt)
        return present ? Action::OpenInApp : Action::Beep;
    return present == shift ? Action::Save : Action::Choose;
}

} // namespace FileButton
