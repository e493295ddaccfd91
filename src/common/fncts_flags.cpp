#include "fncts_flags.h"

namespace Fncts {

bool DrapMenu = false;
bool AinitProg = false;
std::atomic<bool> ArretUrg{false};
bool DrapDiagBox = false;
bool AlertVerAjour = false;
QString TexteVerMaJ;
QString DefAppEncod;
QString AlocaleProg;
FolderItem DossierPref;

} // namespace Fncts
