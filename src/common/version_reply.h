#pragma once
// The version-information reply read into its parts, with no dialog and no
// state: the text left by the update check in, the fields out.
#include <QString>
#include <QUrl>

namespace Fncts {

struct VersionReply {
    // A reply holds a line end: the address asked, then the server's body. A
    // text without one is the one-line report of a request that got no reply.
    bool received = false;
    QString errorText;        // no reply: the whole text
    QString requestAddress;   // the first line of a reply
    // The body's layout: "Release Notes…", the download line ("https://…"),
    // optionally two lines from "NextVers:", then the version line ("v.…");
    // what follows up to "Older versions" is the release notes.
    bool valid = false;
    QString downloadLine;
    QString versionLine;
    QString notes;            // each change on a line of its own, after "• "
};

// Reads the text; CR LF and lone CR count as line ends.
VersionReply ParseVersionReply(const QString& text);

// The page a line of the reply names, when it is an https address with a
// host: outer blanks trimmed, the rest read tolerantly. An empty URL otherwise.
QUrl WebPageAddress(const QString& line);

} // namespace Fncts
