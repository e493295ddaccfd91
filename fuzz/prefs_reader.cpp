// The preferences reader over any bytes, and the round trip of what it read:
// a saved file reads back as itself. The reader, which goes a piece at a time,
// must also come to what its rules give on the whole text at once, whatever
// the size of the pieces it is handed. A byte 01 stands for a run of nearly
// 64 KiB, so that short inputs reach the longest line taken and beyond.
//
// Dates are local times, read in a zone that the input picks among a few where
// the clocks skip or repeat an hour, skip a midnight or a whole day; each line
// of the input is also read as a date and must come out as Qt's parser of its
// form reads it.
#include <QBuffer>
#include <QStringList>
#include <algorithm>
#include <ctime>

#include "fncts_text.h"
#include "fuzz_check.h"
#include "prefs_file.h"
#include "trickle_device.h"

namespace {

constexpr qsizetype longestLine = 64 * 1024;
constexpr qsizetype runSize = longestLine - 64;
constexpr int mostRuns = 2;

const char* const zones[] = {"UTC", "Europe/Paris", "America/Sao_Paulo", "Pacific/Apia", "Australia/Lord_Howe"};

void setZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

// The date rule read plainly: a text as long as one of the forms, with digits
// where the form has them and its separators elsewhere, is what Qt's parser
// of that form makes of it; any other text is no date.
QDateTime modelDate(const QString& value)
{
    static const QString forms[] = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd HH:mm"),
                                    QStringLiteral("yyyy-MM-dd HH:mm:ss")};
    for (const QString& form : forms) {
        if (value.size() != form.size())
            continue;
        for (qsizetype i = 0; i < form.size(); ++i) {
            const bool digit = form.at(i).isLetter();
            const QChar c = value.at(i);
            if (digit ? c < QLatin1Char('0') || c > QLatin1Char('9') : c != form.at(i))
                return {};
        }
        return QDateTime::fromString(value, form);
    }
    return {};
}

void checkDates(const QByteArray& bytes)
{
    QStringList values = Fncts::DecodeText(bytes, QStringLiteral("UTF-8")).split(QLatin1Char('\n'));
    for (QString& value : values) {
        if (value.endsWith(QLatin1Char('\r')))
            value.chop(1);
        const qsizetype at = value.indexOf(QLatin1String(" :@: "));
        if (at >= 0)
            value = value.mid(at + 5);
        PrefsFile::Settings s;
        PrefsFile::apply(s, {QStringLiteral("Date Launch :@: ") + value});
        const QDateTime expected = modelDate(value);
        FUZZ_CHECK(s.dateLaunch.isValid() == expected.isValid());
        if (expected.isValid()) {
            FUZZ_CHECK(s.dateLaunch.date() == expected.date() && s.dateLaunch.time() == expected.time());
            FUZZ_CHECK(s.dateLaunch.offsetFromUtc() == expected.offsetFromUtc());
            FUZZ_CHECK(s.dateLaunch.toMSecsSinceEpoch() == expected.toMSecsSinceEpoch());
        }
    }
}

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

PrefsFile::Settings readFrom(QIODevice& device)
{
    FUZZ_CHECK(device.open(QIODevice::ReadOnly));
    QStringList lines;
    FUZZ_CHECK(PrefsFile::readLines(device, lines));
    FUZZ_CHECK(lines.size() <= 20);
    PrefsFile::Settings s = defaults();
    PrefsFile::apply(s, lines);
    return s;
}

PrefsFile::Settings read(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    return readFrom(buffer);
}

// The rules on the whole text: every line longer than the longest taken (its
// end, LF or CR LF, not counted) emptied, the rest decoded at once, and every
// line applied in order.
PrefsFile::Settings model(const QByteArray& bytes)
{
    QByteArray kept;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const qsizetype size = end - start - (end > start && bytes.at(end - 1) == '\r' ? 1 : 0);
        if (size <= longestLine)
            kept += bytes.mid(start, end - start);
        if (end < bytes.size())
            kept += '\n';
        start = end + 1;
    }
    QStringList lines = Fncts::DecodeText(kept, QStringLiteral("UTF-8")).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    PrefsFile::Settings s = defaults();
    PrefsFile::apply(s, lines);
    return s;
}

QByteArray withRuns(const QByteArray& bytes)
{
    QByteArray out;
    int runs = 0;
    for (const char c : bytes) {
        if (c == '\x01' && runs < mostRuns) {
            out.append(runSize, 'x');
            ++runs;
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    setZone(zones[size % std::size(zones)]);
    checkDates(bytes);
    const PrefsFile::Settings first = read(bytes);
    const QByteArray saved = PrefsFile::write(first);
    FUZZ_CHECK(saved.count('\n') == 20);
    FUZZ_CHECK(PrefsFile::write(read(saved)) == saved);

    FUZZ_CHECK(PrefsFile::write(model(bytes)) == saved);
    TestSupport::TrickleDevice trickle(bytes, 1 + static_cast<qint64>(size % 7));
    FUZZ_CHECK(PrefsFile::write(readFrom(trickle)) == saved);

    if (bytes.contains('\x01')) {
        const QByteArray stretched = withRuns(bytes);
        FUZZ_CHECK(PrefsFile::write(read(stretched)) == PrefsFile::write(model(stretched)));
    }
    return 0;
}
