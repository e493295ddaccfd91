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

ModuleFlags& moduleFlags();

inline bool& DrapMenu = moduleFlags().DrapMenu;
inline bool& AinitProg = moduleFlags().AinitProg;
inline std::atomic<bool>& ArretUrg = moduleFlags().ArretUrg;
inline bool& DrapDiagBox = moduleFlags().DrapDiagBox;
inline bool& AlertVerAjour = moduleFlags().AlertVerAjour;
inline QString& TexteVerMaJ = moduleFlags().TexteVerMaJ;
inline QString& DefAppEncod = moduleFlags().DefAppEncod;
inline QString& AlocaleProg = moduleFlags().AlocaleProg;
inline FolderItem& DossierPref = moduleFlags().DossierPref;

} // namespace Fncts
