#pragma once
// Folder items and paths, the preferences folder, the program folder, removal.
#include <QString>

#include <filesystem>
#include <functional>

#include "folder_item.h"
#include "volumes.h"

namespace Fncts {

bool PasNil_Existe_Alias(const FolderItem& item, bool resolveAlias);
FolderItem GetItemMoT_f(const FolderItem& item, bool resolveAlias);
bool RemoveFileOrFolder(const FolderItem& item, bool honourStop);  // True on failure
QString AbsPath_f(const FolderItem& item, bool trailingSeparator);
FolderItem GetFitemAbsPath(const QString& absPath);  // aliases at the end of the path followed
bool DefDossAppDataPref();
FolderItem RetDossCetApp();
// The user's documents folder: the desktop's documents folder (~/Documents
// unless the user named another) when it exists, else the home folder; Nil
// when neither exists.
FolderItem DocumentsFolder();

// Absolute path text: the volume's name, then each folder down to the item,
// each followed by "\". The empty text for Nil and for an item whose names hold
// a "\" (such a text could not be read back).
QString AbsPath_f(const FolderItem& item, bool trailingSeparator, const VolumeList& volumes);
// Nil when no listed volume holds every folder of the path.
FolderItem GetFitemAbsPath(const QString& absPath, bool resolveAlias);
FolderItem GetFitemAbsPath(const QString& absPath, bool resolveAlias, const VolumeList& volumes);

QString Extension_f(const FolderItem& item);  // "" or a text beginning with "."
bool IsPackage_f(const FolderItem& item);     // always False
bool DossPasPack_f(const FolderItem& item);   // the item is a folder

// The preferences folder "fr.Pellowin.Zorvane Datas" in appDataFolder; an older
// item "Zorvane" of prefsSpecialFolder is renamed to that name where it stands.
bool DefDossAppDataPref(const FolderItem& appDataFolder, const FolderItem& prefsSpecialFolder);

// Removes one entry (a file, a link, an empty folder) without following links.
// Whether it worked is judged afterwards by whether the entry still exists; an
// exception it throws is an error of the removal (True, and with the stop
// check the stop request is set). No exception leaves RemoveFileOrFolder.
using EntryRemover = std::function<void(const std::filesystem::path& entry)>;
bool RemoveFileOrFolder(const FolderItem& item, bool honourStop, const EntryRemover& removeEntry);

} // namespace Fncts
