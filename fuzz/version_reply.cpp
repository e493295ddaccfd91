// The version-information reply: any text is read into parts, and a page is
// opened only at an https address with a host.
#include <QString>

#include "fuzz_check.h"
#include "version_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Fncts::VersionReply reply = Fncts::ParseVersionReply(text);
    const bool hasLineEnd = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    FUZZ_CHECK(reply.received == hasLineEnd);
    FUZZ_CHECK(!reply.valid || reply.received);
    for (const QString& line : {reply.downloadLine, reply.requestAddress, text}) {
        const QUrl page = Fncts::WebPageAddress(line);
        if (!page.isEmpty()) {
            FUZZ_CHECK(page.isValid());
            FUZZ_CHECK(page.scheme() == QLatin1String("https"));
            FUZZ_CHECK(!page.host().isEmpty());
        }
    }
    return 0;
}
