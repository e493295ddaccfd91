#pragma once
// What the other windows ask of the main window beyond what App asks of every
// window: its "Format Auto" box, the list segment that tells whether the prime
// list window is shown, and its two roads out of a calculation or into the
// quit. The main window implements it; the others find it through App.
#include "app_window.h"

class MainWindow : public AppWindow {
public:
    Kind windowKind() const override { return Kind::Main; }

    // Format Auto: numbers are shown grouped by thousands.
    virtual bool formatAuto() const = 0;
    // Segment 0 of the list button: selected while the prime list window is open.
    virtual bool listSegmentSelected() const = 0;
    virtual void setListSegmentSelected(bool selected) = 0;
    // A calculation runs and a close was asked for: offers to stop it and quit.
    virtual void AskStopAndQuit() = 0;
    // Starts the quit timer (TimerQuit), through which the application's quit
    // reaches the main window's closing check.
    virtual void startQuitTimer() = 0;
};
