#include "folder_item.h"

#include <QDir>

FolderItem::FolderItem(const QString& absolutePath)
    : path_(absolutePath.isEmpty() ? QString() : QDir::cleanPath(absolutePath))
{
}

QString FolderItem::name() const
{
    if (path_ == QStringLiteral("/"))
        return {};
    return path_.section(QLatin1Char('/'), -1);
}

bool FolderItem::exists() const
{
    if (isNil())
        return false;
    const QFileInfo info(path_);
    return info.exists() || info.isSymLink();
}

bool FolderItem::isFolder() const
{
    return !isNil() && QFileInfo(path_).isDir();
}

bool FolderItem::isAlias() const
{
    return !isNil() && QFileInfo(path_).isSymLink();
}

FolderItem FolderItem::parent() const
{
    if (isNil() || path_ == QStringLiteral("/"))
        return {};
    const qsizetype slash = path_.lastIndexOf(QLatin1Char('/'));
    return FolderItem(slash <= 0 ? QStringLiteral("/") : path_.left(slash));
}

FolderItem FolderItem::child(const QString& name) const
{
    if (isNil())
        return {};
    return FolderItem(path_ == QStringLiteral("/") ? QLatin1Char('/') + name : path_ + QLatin1Char('/') + name);
}
