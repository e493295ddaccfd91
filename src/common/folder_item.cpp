/*
 * Answers questions about a path and derives other paths from it. The path text is the only state;
 * the disk is consulted anew at each query, so answers can change between calls. Derived items go
 * back through the constructor, which keeps their paths in the cleaned form that name() and
 * parent() rely on.
 */
#include "folder_item.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <filesystem>
#include <system_error>

// Cleaning drops a trailing slash and folds dots: "/a/b/../c/" is stored as "/a/c". An empty path
// stays empty, which is what marks Nil.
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
    // QFileInfo::exists() follows links and is false for a dangling one, hence the second test.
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
    // For "/etc" the last slash is at 0, and cutting there would leave an empty path, that is Nil
    // instead of the root folder.
    const qsizetype slash = path_.lastIndexOf(QLatin1Char('/'));
    return FolderItem(slash <= 0 ? QStringLiteral("/") : path_.left(slash));
}

FolderItem FolderItem::child(const QString& name) const
{
    if (isNil())
        return {};
    return FolderItem(path_ == QStringLiteral("/") ? QLatin1Char('/') + name : path_ + QLatin1Char('/') + name);
}

FolderItem FolderItem::resolved() const
{
    // One link at a time, so that a dangling link still gives the place it
    // names (the kernel's own resolution only answers for existing targets).
    FolderItem current = *this;
    // Without this record, links such as /a to /b and /b to /a would loop forever; on meeting a
    // path again, the starting item is returned, not the link reached.
    QSet<QString> seen;
    while (current.isAlias()) {
        if (seen.contains(current.path_))
            return *this;
        seen.insert(current.path_);
        std::error_code error;
        const std::filesystem::path target =
            std::filesystem::read_symlink(QFile::encodeName(current.path_).toStdString(), error);
        // A link that cannot be read, for instance one removed since the test above, ends the walk
        // at the place reached so far.
        if (error)
            return current;
        const QString text = QFile::decodeName(QByteArray::fromStdString(target.native()));
        // A relative target counts from the folder holding the link: "/a/link" naming "../b"
        // becomes "/a/../b", which the constructor cleans to "/b".
        current = QDir::isAbsolutePath(text) ? FolderItem(text) : current.parent().child(text);
    }
    return current;
}
