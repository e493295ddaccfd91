#pragma once
// Replacing a file whole or not at all.
#include <QString>
#include <functional>

class QIODevice;

namespace Fncts {

// Writes the file at path through write, which streams its bytes into the
// device and returns False on failure. The file is replaced only when every
// byte has been written and flushed; otherwise the old file, if any, stays
// byte for byte as it was. True when the file was replaced.
bool SaveAtomically(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace Fncts
