#pragma once
// What the main window and the menu handlers ask of the prime list window
// beyond what App asks of every window. The window lives in a library of its
// own, beside the main window's, and registers itself with App while it is open.
#include "app_window.h"

class PrimeListWindow : public AppWindow {
public:
    Kind windowKind() const override { return Kind::PrimeList; }

    // Rebuilds the display range, list, count and bound field from the list;
    // without force only when the list has grown since the last rebuild.
    virtual void FaireListe(bool force, bool keepStart) = 0;
    // The prime file actions: file set and present, Alt held, Shift held.
    virtual void Btn_Fich(bool present, bool alt, bool shift) = 0;
    // The display format of the bound and range fields: grouped or plain.
    virtual void setNumberFormat(bool grouped) = 0;
};
