// The preferences reader over any bytes, and the round trip of what it read:
// a saved file reads back as itself.
#include <QBuffer>
#include <QStringList>

#include "fuzz_check.h"
#include "prefs_file.h"

namespace {

PrefsFile::Settings defaults()
{
    PrefsFile::Settings s;
    s.dateLaunch = QDateTime(QDate(2024, 3, 10), QTime(12, 0));
    s.winMainWidth = 550;
    s.winMainHeight = 594;
    s.langue = QStringLiteral("fr");
    s.monnaie = QStringLiteral("euro");
    return s;
}

PrefsFile::Settings read(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QStringList lines;
    FUZZ_CHECK(PrefsFile::readLines(buffer, lines));
    PrefsFile::Settings s = defaults();
    PrefsFile::apply(s, lines);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PrefsFile::Settings first = read(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QByteArray saved = PrefsFile::write(first);
    FUZZ_CHECK(saved.count('\n') == 20);
    FUZZ_CHECK(PrefsFile::write(read(saved)) == saved);
    return 0;
}
