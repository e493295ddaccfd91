#pragma once
// Folder items and paths, the preferences folder, the program folder, removal.
#include <QString>

#include "folder_item.h"

namespace Fncts {

bool PasNil_Existe_Alias(const FolderItem& item, bool resolveAlias);
FolderItem GetItemMoT_f(const FolderItem& item, bool resolveAlias);
bool RemoveFileOrFolder(const FolderItem& item, bool honourStop);  // True on failure
QString AbsPath_f(const FolderItem& item, bool trailingSeparator);
FolderItem GetFitemAbsPath(const QString& absPath);
bool DefDossAppDataPref();
FolderItem RetDossCetApp();

} // namespace Fncts
