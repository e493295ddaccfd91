#pragma once
// What App asks of a window: take the preferences into its controls, give
// them back, and make its controls free or busy. Every window that holds
// preferences or follows the busy flag implements it; App holds the open
// windows by it and never looks a control up by name, so a renamed control is
// a compile error in the window rather than a setting silently lost.
#include "prefs_file.h"

class QWidget;

class AppWindow {
public:
    // The windows App knows; at most one of each is open.
    enum class Kind { Main, PrimeList, Information, Preferences };

    virtual ~AppWindow();

    virtual Kind windowKind() const = 0;
    // The window itself: its place, size and state.
    virtual QWidget* widget() = 0;

    // Puts the settings read from the preferences file into the controls. The
    // row of the words language is given apart: -1 leaves the popup as it is.
    virtual void applySettings(const PrefsFile::Settings& /*settings*/, int /*languageRow*/) {}
    // Writes the controls' state into the settings that the window keeps,
    // leaving the others alone.
    virtual void collectSettings(PrefsFile::Settings& /*settings*/) const {}

    // Enables (free) or disables (busy) the controls that are usable only
    // while the interface is free.
    virtual void setControlsFree(bool free) = 0;

protected:
    AppWindow() = default;
    AppWindow(const AppWindow&) = default;
    AppWindow& operator=(const AppWindow&) = default;
};
