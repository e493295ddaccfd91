#include "fncts_paths.h"

#include <optional>

namespace Fncts {
namespace {

const QChar kSeparator = QLatin1Char('\\');

const Volume* volumeAt(const FolderItem& item, const VolumeList& volumes)
{
    for (const Volume& volume : volumes) {
        if (volume.folder == item)
            return &volume;
    }
    return nullptr;
}

// A volume's folder is the top of its paths: it goes by the volume's name and
// has no parent.
QString nameOf(const FolderItem& item, const VolumeList& volumes)
{
    const Volume* volume = volumeAt(item, volumes);
    return volume ? volume->name : item.name();
}

FolderItem parentOf(const FolderItem& item, const VolumeList& volumes)
{
    return volumeAt(item, volumes) ? FolderItem() : item.parent();
}

// A part of a path text that can name an entry inside a folder. "." and ".."
// would lead elsewhere, and no Linux name holds "/" or a null character.
bool isEntryName(const QString& part)
{
    return !part.isEmpty() && part != QStringLiteral(".") && part != QStringLiteral("..")
           && !part.contains(QLatin1Char('/')) && !part.contains(QChar(0));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The item reached from the volume through parts 1 to n-1, or nothing when a
// part is not a name or an item on the way does not exist. Links are not
// followed: the path keeps their names.
std::optional<FolderItem> walkFolders(const Volume& volume, const QStringList& parts)
{
    FolderItem current = volume.folder;
    for (qsizetype k = 1; k + 1 < parts.size(); ++k) {
        if (!isEntryName(parts.at(k)))
            return std::nullopt;
        current = current.child(parts.at(k));
        if (!current.exists())
            return std::nullopt;
    }
    if (!current.exists())
        return std::nullopt;
    return current;
}

} // namespace

QString AbsPath_f(const FolderItem& item, bool trailingSeparator)
{
    return AbsPath_f(item, trailingSeparator, SystemVolumes());
}

QString AbsPath_f(const FolderItem& item, bool trailingSeparator, const VolumeList& volumes)
{
    if (item.isNil())
        return {};
    QString text = nameOf(item, volumes);
    if (text.contains(kSeparator))
        return {};
    if (trailingSeparator && item.isFolder())
        text += kSeparator;

    FolderItem current = item;
    for (;;) {
        const FolderItem parent = parentOf(current, volumes);
        if (parent.isNil())
            break;
        const QString name = nameOf(parent, volumes);
        if (name.isEmpty())
            break;
        if (name.contains(kSeparator))
            return {};
        text.prepend(name + kSeparator);
        current = parent;
    }
    return text;
}

FolderItem GetFitemAbsPath(const QString& absPath)
{
    return GetFitemAbsPath(absPath, true);
}

FolderItem GetFitemAbsPath(const QString& absPath, bool resolveAlias)
{
    return GetFitemAbsPath(absPath, resolveAlias, SystemVolumes());
}

FolderItem GetFitemAbsPath(const QString& absPath, bool resolveAlias, const VolumeList& volumes)
{
    QString path = absPath;
    if (path.endsWith(kSeparator))
        path.chop(1);
    if (path.isEmpty())
        return {};
    const QStringList parts = path.split(kSeparator);
    if (parts.first().isEmpty())
        return {};
    const qsizetype n = parts.size() - 1;
    const QString& last = parts.last();

    // The first volume that holds the whole path wins; failing that, the first
    // that holds every folder of it.
    const Volume* chosen = nullptr;
    const Volume* remembered = nullptr;
    for (qsizetype i = 0; i < volumes.size() && !chosen; ++i) {
        const Volume& volume = volumes.at(i);
        if (!volume.visible || !volume.readable)
            continue;
        if (i == 1 && sameName(volume.name, QStringLiteral("vm")))
            continue;
        if (!sameName(volume.name, parts.first()))
            continue;
        const std::optional<FolderItem> folder = walkFolders(volume, parts);
        if (!folder)
            continue;
        if (n == 0) {
            chosen = &volume;
        } else if (isEntryName(last)) {
            if (folder->child(last).exists())
                chosen = &volume;
            else if (!remembered)
                remembered = &volume;
        }
    }

    const Volume* volume = chosen ? chosen : remembered;
    if (!volume)
        return {};
    FolderItem item = volume->folder;
    for (qsizetype k = 1; k <= n; ++k)
        item = item.child(parts.at(k));
    if (n >= 1 && resolveAlias)
        item = item.resolved();
    return item;
}

FolderItem GetItemMoT_f(const FolderItem& item, bool resolveAlias)
{
    if (item.isNil())
        return {};
    const FolderItem parent = item.parent();
    if (parent.isNil())
        return item.exists() ? FolderItem(item.path()) : FolderItem();

    FolderItem result = parent.child(item.name());
    if (resolveAlias && item.isAlias()) {
        result = result.resolved();
        // Paths are case-sensitive here: only the very same path is the alias itself.
        if (!result.exists() || result.path() == item.path())
            return {};
    }
    return result;
}

bool PasNil_Existe_Alias(const FolderItem& item, bool resolveAlias)
{
    if (item.isNil())
        return false;
    if (resolveAlias && item.isAlias())
        return !GetItemMoT_f(item, true).isNil();
    return item.exists();
}

QString Extension_f(const FolderItem& item)
{
    const QStringList fields = item.name().split(QLatin1Char('.'));
    if (fields.size() < 2)
        return {};
    if (fields.size() == 2 && fields.first().isEmpty())
        return {};
    return QLatin1Char('.') + fields.last();
}

bool IsPackage_f(const FolderItem&)
{
    return false;
}

bool DossPasPack_f(const FolderItem& item)
{
    return item.isFolder() && !IsPackage_f(item);
}

} // namespace Fncts
