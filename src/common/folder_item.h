#pragma once
// A reference to a file or folder by absolute path; the default value is Nil.
// A symbolic link plays the part of an alias.
#include <QFileInfo>
#include <QString>

class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(const QString& absolutePath);

    bool isNil() const { return path_.isEmpty(); }
    explicit operator bool() const { return !isNil(); }
    bool operator==(const FolderItem& other) const = default;

    QString path() const { return path_; }   // native absolute path, "/" separated
    QString name() const;                    // last name of the path
    bool exists() const;                     // the entry exists (a dangling link exists too)
    bool isFolder() const;                   // a folder, links followed
    bool isAlias() const;                    // a symbolic link
    FolderItem parent() const;               // Nil for the root folder
    FolderItem child(const QString& name) const;

    // What an alias stands for: its chain of links followed to the first entry
    // that is not a link, which may not exist. A link that leads back into its
    // own chain gives the link itself. Any other item gives itself.
    FolderItem resolved() const;

private:
    QString path_;
};
