#include <QFile>

#include <algorithm>
#include <system_error>
#include <vector>

#include "fncts_flags.h"
#include "fncts_paths.h"

namespace Fncts {
namespace {

namespace fs = std::filesystem;

// The entry itself is looked at, never what a link stands for.
bool entryExists(const fs::path& entry)
{
    std::error_code error;
    return fs::symlink_status(entry, error).type() != fs::file_type::not_found;
}

bool isRealFolder(const fs::path& entry)
{
    std::error_code error;
    return fs::symlink_status(entry, error).type() == fs::file_type::directory;
}

void removeEntryDefault(const fs::path& entry)
{
    std::error_code error;
    fs::remove(entry, error);
}

// An error ends the removal of this level at once; with the stop check it
// also stops whatever runs. The level above goes on with a recorded failure.
bool failWithError(bool honourStop)
{
    if (honourStop)
        ArretUrg = true;
    return true;
}

// Files first, then subfolders depth first, then the folder itself. A failure
// stops the descent into further subfolders but every removal of this level
// is still asked for. A link is removed as an entry: what it stands for is
// never entered, so nothing outside the tree is touched.
bool removeLevel(const fs::path& item, bool honourStop, const EntryRemover& removeEntry);

bool removeTree(const fs::path& item, bool honourStop, const EntryRemover& removeEntry)
{
    try {
        return removeLevel(item, honourStop, removeEntry);
    } catch (...) {
        return failWithError(honourStop);
    }
}

bool removeLevel(const fs::path& item, bool honourStop, const EntryRemover& removeEntry)
{
    if (honourStop && ArretUrg)
        return true;
    bool failed = false;
    if (isRealFolder(item)) {
        std::vector<fs::path> files;
        std::vector<fs::path> subfolders;
        std::error_code error;
        for (fs::directory_iterator it(item, error), end; !error && it != end; it.increment(error))
            (isRealFolder(it->path()) ? subfolders : files).push_back(it->path());
        if (error)
            return failWithError(honourStop);
        std::sort(files.begin(), files.end());
        std::sort(subfolders.begin(), subfolders.end());

        for (const fs::path& file : files) {
            removeEntry(file);
            if (!failed && entryExists(file))
                failed = true;
        }
        for (const fs::path& subfolder : subfolders) {
            if (failed)
                break;
            if (removeTree(subfolder, honourStop, removeEntry))
                failed = true;
        }
    }
    removeEntry(item);
    return failed || entryExists(item);
}

} // namespace

bool RemoveFileOrFolder(const FolderItem& item, bool honourStop)
{
    return RemoveFileOrFolder(item, honourStop, removeEntryDefault);
}

bool RemoveFileOrFolder(const FolderItem& item, bool honourStop, const EntryRemover& removeEntry)
{
    if (honourStop && ArretUrg)
        return true;
    if (item.isNil())
        return failWithError(honourStop);
    return removeTree(fs::path(QFile::encodeName(item.path()).toStdString()), honourStop, removeEntry);
}

} // namespace Fncts
