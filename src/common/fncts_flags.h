#pragma once
// Module flags of Fncts: the program-wide state that windows, dialogs and the
// calculation threads consult. Only ArretUrg is touched off the interface thread.
#include <QString>
#include <atomic>

#include "folder_item.h"

namespace Fncts {

extern bool DrapMenu;               // True while the interface is free
extern bool AinitProg;              // True once start-up has finished
extern std::atomic<bool> ArretUrg;  // stop request of the running calculation
extern bool DrapDiagBox;            // True while one of the program's dialogs is shown
extern bool AlertVerAjour;          // the update parser also reports up-to-date and failures
extern QString TexteVerMaJ;         // update reply (or error) handed to VrfVerMaJ
extern QString DefAppEncod;         // encoding name of every text file: "UTF-8"
extern QString AlocaleProg;         // locale of text searches: empty (none)
extern FolderItem DossierPref;      // the preferences folder, Nil when there is none

} // namespace Fncts
