#pragma once
// Module flags of Fncts: the program-wide state that windows, dialogs and the
// calculation threads consult. They live in one object, so that a test can
// bring them all back to their start-up values at once; the names below are
// the program's own and reach that object. Only ArretUrg is touched off the
// interface thread.
#include <QString>
#include <atomic>

#include "folder_item.h"

namespace Fncts {

struct ModuleFlags {
    bool DrapMenu = false;               // True while the interface is free
    bool AinitProg = false;              // True once start-up has finished
    std::atomic<bool> ArretUrg{false};   // stop request of the running calculation
    bool DrapDiagBox = false;            // True while one of the program's dialogs is shown
    bool AlertVerAjour = false;          // the update parser also reports up-to-date and failures
    QString TexteVerMaJ;                 // update reply (or error) handed to VrfVerMaJ
    QString DefAppEncod;                 // encoding name of every text file: "UTF-8"
    QString AlocaleProg;                 // locale of text searches: empty (none)
    FolderItem DossierPref;              // the preferences folder, Nil when there is none

    // Every flag as the program starts.
    void reset();
};

// The one set of flags. The names below are bound to its members before any
// code runs (an address is a constant), whatever the order of initialisation.
extern ModuleFlags theModuleFlags;
inline ModuleFlags& moduleFlags()
{
    return theModuleFlags;
}

inline bool& DrapMenu = theModuleFlags.DrapMenu;
inline bool& AinitProg = theModuleFlags.AinitProg;
inline std::atomic<bool>& ArretUrg = theModuleFlags.ArretUrg;
inline bool& DrapDiagBox = theModuleFlags.DrapDiagBox;
inline bool& AlertVerAjour = theModuleFlags.AlertVerAjour;
inline QString& TexteVerMaJ = theModuleFlags.TexteVerMaJ;
inline QString& DefAppEncod = theModuleFlags.DefAppEncod;
inline QString& AlocaleProg = theModuleFlags.AlocaleProg;
inline FolderItem& DossierPref = theModuleFlags.DossierPref;

} // namespace Fncts
