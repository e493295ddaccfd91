#pragma once
// Marks the interface busy for the life of a dialog, a modal window or a step
// that shows them: clears Fncts::DrapMenu (keeping the value found on entry)
// and, for the program's dialogs, sets Fncts::DrapDiagBox. The destructor restores both on every way
// out, exceptions included.
#include "fncts_flags.h"

namespace Fncts {

class BusyGuard {
public:
    enum class Kind { Dialog, Window };

    explicit BusyGuard(Kind kind = Kind::Dialog)
        : kind_(kind), keptDrapMenu_(DrapMenu)
    {
        if (kind_ == Kind::Dialog)
            DrapDiagBox = true;
        DrapMenu = false;
    }

    ~BusyGuard()
    {
        DrapMenu = keptDrapMenu_;
        if (kind_ == Kind::Dialog)
            DrapDiagBox = false;
    }

    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    Kind kind_;
    bool keptDrapMenu_;
};

} // namespace Fncts
