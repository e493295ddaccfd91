#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include "fncts_dialogs.h"
#include "fncts_flags.h"
#include "fncts_paths.h"
#include "fncts_sound.h"

namespace Fncts {
namespace {

const QString kPrefsFolderName = QStringLiteral("fr.Pellowin.Zorvane Datas");
const QString kOlderPrefsName = QStringLiteral("Zorvane");

// Renames the entry itself (a link stays a link) and never replaces an entry
// that already bears the new name. Returns 0 or the error number.
int renameEntry(const FolderItem& item, const QString& newName)
{
    const QByteArray from = QFile::encodeName(item.path());
    const QByteArray to = QFile::encodeName(item.parent().child(newName).path());
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace form: check first, then rename.
    struct stat existing;
    if (::lstat(to.constData(), &existing) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int createFolder(const FolderItem& folder)
{
    return ::mkdir(QFile::encodeName(folder.path()).constData(), 0777) == 0 ? 0 : errno;
}

bool reportFolderError()
{
    BeepNbT(3);
    MsgBox(InternalErrorText(QStringLiteral("DefDossAppDataPref, problem while creating Preferences folder!")));
    return false;
}

} // namespace

bool DefDossAppDataPref()
{
    // The application data and the preferences both live in the XDG config
    // folder, created when missing as XDG programs do.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty())
        QDir().mkpath(config);
    const FolderItem folder = config.isEmpty() ? FolderItem() : FolderItem(config);
    return DefDossAppDataPref(folder, folder);
}

bool DefDossAppDataPref(const FolderItem& appDataFolder, const FolderItem& prefsSpecialFolder)
{
    if (!PasNil_Existe_Alias(appDataFolder, true)) {
        DossierPref = FolderItem();
        return false;
    }
    DossierPref = appDataFolder.child(kPrefsFolderName).resolved();
    if (!DossierPref.exists()) {
        if (PasNil_Existe_Alias(prefsSpecialFolder, true)) {
            const FolderItem older = prefsSpecialFolder.child(kOlderPrefsName);
            // Only a folder can become the preferences folder: a file of that
            // name is left where it is.
            if (older.isFolder() && renameEntry(older, kPrefsFolderName) != 0)
                return reportFolderError();
        }
        if (!DossierPref.exists()) {
            if (createFolder(DossierPref) != 0)
                return reportFolderError();
            if (!DossierPref.exists())
                DossierPref = FolderItem();
        }
    }
    // A file standing where the folder should be is no preferences folder.
    return PasNil_Existe_Alias(DossierPref, true) && DossierPref.isFolder();
}

FolderItem RetDossCetApp()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? FolderItem() : FolderItem(folder);
}

FolderItem DocumentsFolder()
{
    for (const QString& folder : {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                  QStandardPaths::writableLocation(QStandardPaths::HomeLocation)}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return FolderItem(QDir::cleanPath(folder));
    }
    return FolderItem();
}

} // namespace Fncts
