#pragma once
// The close guard of a movable-modal window: from its opening until one of its
// own buttons releases it, every request to close the window is refused with
// one beep, and the interface counts as busy. The busy flag found at the
// opening comes back when the window is let go, or when it is destroyed
// whatever the road.
#include <optional>

#include "busy_guard.h"
#include "fncts_sound.h"
#include "fncts_windows.h"

class QWidget;

class ModalCloseGuard {
public:
    // The opening: the window may only be closed by its own buttons.
    void open()
    {
        DrapMovableModal = true;
        DrapMenuTemp.emplace(Fncts::BusyGuard::Kind::Window);
    }

    // One of the window's own buttons is about to close it.
    void release() { DrapMovableModal = false; }

    // The closing check: True refuses the close.
    bool cancelClosing(QWidget* window)
    {
        if (DrapMovableModal) {
            Fncts::BeepNbT(1);
            return true;
        }
        DrapMenuTemp.reset();
        Fncts::WAcrashWinClose(window);
        return false;
    }

private:
    bool DrapMovableModal = false;
    std::optional<Fncts::BusyGuard> DrapMenuTemp;
};
