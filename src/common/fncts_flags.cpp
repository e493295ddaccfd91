/*
 * Holds the one flag object; its atomic member prevents assigning a fresh one, so reset() must
 * list each flag.
 */
#include "fncts_flags.h"

namespace Fncts {

ModuleFlags theModuleFlags;

void ModuleFlags::reset()
{
    DrapMenu = false;
    AinitProg = false;
    ArretUrg = false;
    DrapDiagBox = false;
    AlertVerAjour = false;
    TexteVerMaJ.clear();
    DefAppEncod.clear();
    AlocaleProg.clear();
    DossierPref = FolderItem();
}

} // namespace Fncts
