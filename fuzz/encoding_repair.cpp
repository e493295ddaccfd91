// The repair of bytes that are not UTF-8: its text is always valid, a valid
// text comes out as it went in, and repairing twice changes nothing.
#include <QByteArray>
#include <QString>

#include "fncts_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString utf8 = QStringLiteral("UTF-8");
    const QByteArray once = Fncts::NettoiBadEncod(bytes, utf8).toUtf8();
    FUZZ_CHECK(Fncts::IsValidData(once, utf8));
    FUZZ_CHECK(once.size() <= bytes.size());
    FUZZ_CHECK(Fncts::NettoiBadEncod(once, utf8).toUtf8() == once);
    if (Fncts::IsValidData(bytes, utf8))
        FUZZ_CHECK(once == bytes);
    FUZZ_CHECK(Fncts::DecodeText(bytes, utf8).toUtf8() == once);
    return 0;
}
