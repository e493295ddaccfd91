#pragma once
// Opening an address with the desktop's own program for it.
#include <QUrl>

namespace Fncts {

// Opens url with the desktop's program for it: a web page in the browser, a
// mail address in the mail program, a file or a folder in the program the
// desktop gives its type. When the desktop has none, or it refuses, one beep
// and the program's dialog box tell what could not be opened and where.
void OpenUrl(const QUrl& url);

} // namespace Fncts
