#pragma once
// Opening a file that the user names, for reading, without ever waiting.
#include <QString>

class QFile;

namespace Fncts {

// Opens file on the regular file at path (links followed) for reading, and
// returns False for anything else: a named pipe, a socket, a device or a
// folder. Opening a named pipe waits for a writer that may never come, and a
// device may never end, so those are not even opened; the open itself does
// not wait, and what was opened is checked again, in case something else
// took the file's place in between.
bool OpenRegularFile(QFile& file, const QString& path);

} // namespace Fncts
