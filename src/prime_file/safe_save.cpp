#include "safe_save.h"

#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

namespace Fncts {
namespace {

// Whether what was written to the file at fd has reached the disk. Some disks
// and network or FUSE folders report a failed write (EIO) or a full disk or
// quota (ENOSPC, EDQUOT) only here.
bool syncedToDisk(int fd)
{
    int result = 0;
    do
        result = ::fdatasync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

bool SaveAtomically(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile buffers what is written, so a write that reached only the
    // buffer "succeeds", and commit() ignores an error met while it empties
    // that buffer: it would put a short or empty file in place of the old one.
    // The buffer is therefore emptied, and checked, before the commit. So is
    // the sync to disk, whose failure commit() ignores as well: it would put a
    // file whose content may never reach the disk in place of the old one.
    const bool written = write(file) && file.error() == QFileDevice::NoError;
    if (!written || !file.flush() || file.error() != QFileDevice::NoError || !syncedToDisk(file.handle())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Fncts
