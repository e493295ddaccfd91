#pragma once
// What the main window and the menu handlers ask of the prime list window.
// The window itself lives in a library above the main window's; it registers
// a maker with App, and the others reach it through this interface only.
#include <functional>

class QWidget;

class PrimeListWindow {
public:
    virtual ~PrimeListWindow() = default;

    // Rebuilds the display range, list, count and bound field from the list;
    // without force only when the list has grown since the last rebuild.
    virtual void FaireListe(bool force, bool keepStart) = 0;
    // The prime file actions: file set and present, Alt held, Shift held.
    virtual void Btn_Fich(bool present, bool alt, bool shift) = 0;
    // Ends the window's calculation on the interface thread (completion code 4).
    virtual void ButtCalcPremsFin() = 0;
    // The display format of the bound and range fields: grouped or plain.
    virtual void setNumberFormat(bool grouped) = 0;
    virtual QWidget* widget() = 0;
};

using PrimeListWindowMaker = std::function<PrimeListWindow*()>;
