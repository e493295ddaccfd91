#pragma once
// Replacing a file whole or not at all.
#include <QString>
#include <functional>

class QIODevice;

namespace Fncts {

// Writes a new version of the file at path through write, which streams its
// bytes to the device it is given (in as many writes as it likes; whatever it
// buffers itself it flushes before returning) and returns false to give up.
// True only when the file was replaced by exactly what was written, synced to
// disk; on any failure (the callback gave up, a write, the flush, the sync or
// the commit failed: a full disk, a file-size limit, a folder that cannot be
// written, a disk that fails) the old file is left byte for byte as it was,
// and no temporary file stays behind.
bool SaveAtomically(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace Fncts
