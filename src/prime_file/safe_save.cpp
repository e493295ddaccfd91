#include "safe_save.h"

#include <QSaveFile>

namespace Fncts {

bool SaveAtomically(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile buffers what is written, so a write that reached only the
    // buffer "succeeds", and commit() ignores an error met while it empties
    // that buffer: it would put a short or empty file in place of the old one.
    // The buffer is therefore emptied, and checked, before the commit.
    const bool written = write(file) && file.error() == QFileDevice::NoError;
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Fncts
