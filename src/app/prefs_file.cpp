#include "prefs_file.h"

#include <QIODevice>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fncts_text.h"
#include "number_text.h"

namespace PrefsFile {
namespace {

const QString separator = QStringLiteral(" :@: ");
const QString sqlDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool readBool(const QString& value)
{
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The leading number of the text with its fraction dropped, kept to 32 bits
// the way a 32-bit integer wraps.
std::int32_t readInt32(const QString& value)
{
    const double number = std::trunc(platform::Val(value.toStdString()));
    if (!std::isfinite(number))
        return 0;
    const double wrapped = std::fmod(number, 4294967296.0);
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped));
    return static_cast<std::int32_t>(bits);
}

qint16 readInt16(const QString& value)
{
    return static_cast<qint16>(static_cast<std::uint16_t>(readInt32(value)));
}

// Field n (from 1) of a list joined by ","; an absent field reads 0.
qint16 listField(const QString& value, int n)
{
    const QStringList fields = value.split(QLatin1Char(','));
    return n <= fields.size() ? readInt16(fields.at(n - 1)) : 0;
}

// The forms a date is read in, by the length of the text: date, date and
// minutes, date and seconds.
const char* dateTimeFormat(qsizetype length)
{
    switch (length) {
    case 10:
        return "yyyy-MM-dd";
    case 16:
        return "yyyy-MM-dd HH:mm";
    case 19:
        return "yyyy-MM-dd HH:mm:ss";
    default:
        return nullptr;
    }
}

// The fields of a date in one of those forms, absent ones 0; false when the
// text does not have the digits and separators of its form at their places.
bool readDateFields(const QString& value, const char* format, int (&fields)[6])
{
    int field = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const char f = format[i];
        if (f == 'y' || f == 'M' || f == 'd' || f == 'H' || f == 'm' || f == 's') {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            fields[field] = fields[field] * 10 + (c.unicode() - '0');
            if (format[i + 1] != f)
                ++field;
        } else if (c != QLatin1Char(f)) {
            return false;
        }
    }
    return true;
}

// The local date and time the text names, as Qt's parser of its form reads
// it. The parser costs far more than the quick look at the fields, so a flood
// of lines that it would refuse one by one must not reach it.
QDateTime readDateTime(const QString& value)
{
    const char* format = dateTimeFormat(value.size());
    int fields[6] = {0, 0, 0, 0, 0, 0};
    if (!format || !readDateFields(value, format, fields))
        return {};
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5]);
    if (!date.isValid() || !time.isValid())
        return {};
    // A time the clocks skipped here, which the parser refuses too. A day
    // written alone is not judged so: when its midnight was skipped, the
    // parser moves to a time of that day that exists.
    if (value.size() > 10 && !QDateTime(date, time).isValid())
        return {};
    // Where the clocks went back, a time names two moments, and which one the
    // parser reads is its own rule: the date taken is the parser's. A key's
    // lines are judged from the latest back up to the first date taken, so
    // the parser reads that one only.
    return QDateTime::fromString(value, QLatin1String(format));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString singleLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString listText(std::initializer_list<int> values)
{
    QStringList fields;
    for (int value : values)
        fields.append(QString::number(value));
    return fields.join(QLatin1Char(','));
}

// One row per key, in the order the file is written: its name, how its value
// is written from the settings, and how a value read is stored into them.
struct KeyRow {
    const char* name;
    QString (*write)(const Settings& s);
    bool (*read)(Settings& s, const QString& value);   // false: the value is not taken
    bool mayRefuse = false;                              // whether read ever returns false
};

const KeyRow keys[] = {
    {"Date Launch",
     [](const Settings& s) {
         return s.dateLaunch.isValid() ? s.dateLaunch.toLocalTime().toString(sqlDateTime) : QString();
     },
     [](Settings& s, const QString& value) {
         const QDateTime date = readDateTime(value);
         if (!date.isValid())
             return false;   // an unreadable date never replaces a good one
         s.dateLaunch = date;
         return true;
     },
     true},
    {"Deja Envoye Don 03", [](const Settings& s) { return boolText(s.dejaDonne); },
     [](Settings& s, const QString& value) { s.dejaDonne = readBool(value); return true; }},
    {"Auto Check Update", [](const Settings& s) { return boolText(s.autoCheckUpdt); },
     [](Settings& s, const QString& value) { s.autoCheckUpdt = readBool(value); return true; }},
    {"Volume Sonore", [](const Settings& s) { return QString::number(s.volume); },
     [](Settings& s, const QString& value) { s.volume = readInt16(value); return true; }},
    {"Fenetre WinMain",
     [](const Settings& s) { return listText({s.winMainLeft, s.winMainTop, s.winMainWidth, s.winMainHeight}); },
     // The window's size is its own: only its place is read.
     [](Settings& s, const QString& value) {
         s.winMainLeft = listField(value, 1);
         s.winMainTop = listField(value, 2);
         return true;
     }},
    {"Majuscule", [](const Settings& s) { return boolText(s.majuscule); },
     [](Settings& s, const QString& value) { s.majuscule = readBool(value); return true; }},
    {"Fenetre WinNbres_1ers",
     [](const Settings& s) { return listText({s.winNBP[0], s.winNBP[1], s.winNBP[2], s.winNBP[3]}); },
     [](Settings& s, const QString& value) {
         for (int i = 0; i < 4; ++i)
             s.winNBP[i] = listField(value, i + 1);
         return true;
     }},
    {"Liste Nb1ers Visible", [](const Settings& s) { return boolText(s.listeVisible); },
     [](Settings& s, const QString& value) { s.listeVisible = readBool(value); return true; }},
    // A path cut at a line break would name another file: keep none.
    {"Fichier Nbres 1ers", [](const Settings& s) { return holdsLineBreak(s.primeFile) ? QString() : s.primeFile; },
     [](Settings& s, const QString& value) { s.primeFile = value; return true; }},
    {"Nbre Nb Prem par Lignes", [](const Settings& s) { return QString::number(s.nbPparLigne); },
     [](Settings& s, const QString& value) { s.nbPparLigne = readInt16(value); return true; }},
    {"Base Org", [](const Settings& s) { return QString::number(s.baseOrg); },
     [](Settings& s, const QString& value) { s.baseOrg = readInt32(value); return true; }},
    {"Base Dest", [](const Settings& s) { return QString::number(s.baseDest); },
     [](Settings& s, const QString& value) { s.baseDest = readInt32(value); return true; }},
    {"Nbre Base 09AZ", [](const Settings& s) { return QString::number(s.base09AZ); },
     [](Settings& s, const QString& value) { s.base09AZ = readInt32(value); return true; }},
    {"Format Auto", [](const Settings& s) { return boolText(s.formatAuto); },
     [](Settings& s, const QString& value) { s.formatAuto = readBool(value); return true; }},
    {"Trait d'union", [](const Settings& s) { return boolText(s.traitUnion); },
     [](Settings& s, const QString& value) { s.traitUnion = readBool(value); return true; }},
    {"Langue Nombre Lettre", [](const Settings& s) { return singleLine(s.langue); },
     [](Settings& s, const QString& value) { s.langue = value; return true; }},
    {"Monnaie", [](const Settings& s) { return singleLine(s.monnaie); },
     [](Settings& s, const QString& value) { s.monnaie = value; return true; }},
    {"Centime", [](const Settings& s) { return singleLine(s.centime); },
     [](Settings& s, const QString& value) { s.centime = value; return true; }},
    {"Monnaies", [](const Settings& s) { return singleLine(s.monnaies); },
     [](Settings& s, const QString& value) { s.monnaies = value; return true; }},
    {"Centimes", [](const Settings& s) { return singleLine(s.centimes); },
     [](Settings& s, const QString& value) { s.centimes = value; return true; }},
};

// The row of the key that the line sets, or null when it sets none; at is
// then where its first separator starts. Views: a file of many lines of
// unknown keys costs no copies.
const KeyRow* keyOf(QStringView line, qsizetype& at)
{
    at = line.indexOf(separator);
    if (at < 0)
        return nullptr;   // no key: such a line matches none
    const QStringView key = line.left(at);
    for (const KeyRow& row : keys) {
        const QLatin1String name(row.name);
        if (key.size() == name.size() && key.compare(name, Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

// The longest line taken, its end not counted: the program writes short
// lines, so a longer one is damage and is passed by whole, its key keeping
// what it had. What it costs is reading it, never holding it.
constexpr qsizetype longestLine = 64 * 1024;
// The file is read this much at a time.
constexpr qsizetype pieceSize = 64 * 1024;
// A key that may refuse a value keeps its lines since the last one known to be
// taken up to this many characters; then they are settled from the latest back.
constexpr qsizetype unsettledMost = 256 * 1024;

// The file's lines as they come, piece by piece, reduced to what apply needs:
// for each key its last line that the key takes. It holds the line being read
// (at most longestLine bytes), one line per key and the lines of a key not yet
// judged: a few megabytes at worst, whatever the file.
class LineReader {
public:
    // The bytes that follow in the file.
    void feed(const char* data, qsizetype size)
    {
        while (size > 0) {
            const auto* end = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(size)));
            const qsizetype part = end ? end - data : size;
            add(data, part);
            if (!end)
                return;
            endLine();
            data += part + 1;
            size -= part + 1;
        }
    }

    // Ends the last line and appends the lines kept, at most one per key.
    void finish(QStringList& lines)
    {
        if (!tooLong_)
            take();
        for (std::size_t row = 0; row < std::size(keys); ++row) {
            settle(row);
            if (!kept_[row].isNull())
                lines.append(kept_[row]);
        }
    }

private:
    qsizetype lineSize() const { return line_.size() - behind_; }

    void add(const char* data, qsizetype size)
    {
        if (tooLong_)
            return;
        // One byte more than the longest line: it may be the CR of a CR LF end.
        if (lineSize() + size > longestLine + 1) {
            tooLong_ = true;   // the rest of the line is passed by as it comes
            line_.truncate(behind_);
            return;
        }
        line_.append(data, size);
    }

    void endLine()
    {
        if (!tooLong_)
            take();
        tooLong_ = false;
        // The lines after the first are decoded behind a line end, as they were
        // in the whole text: a byte-order mark is skipped at the start of the
        // file only.
        line_.truncate(0);
        line_.append('\n');
        behind_ = 1;
    }

    void take()
    {
        const qsizetype size = lineSize() - (line_.endsWith('\r') ? 1 : 0);   // a CR ending the line is part of its end
        // The repair drops no ASCII byte and makes none: a line without '@'
        // holds no separator, and decoding it would be wasted.
        if (size > longestLine || !QByteArrayView(line_).sliced(behind_).contains('@'))
            return;
        // A line end is never part of a character, so repairing a line repairs
        // it as the whole text's repair would.
        const QString text = Fncts::DecodeText(line_, QStringLiteral("UTF-8"));
        QStringView line = QStringView(text).sliced(behind_);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        qsizetype at = 0;
        const KeyRow* row = keyOf(line, at);
        if (!row)
            return;
        const std::size_t i = static_cast<std::size_t>(row - keys);
        if (!row->mayRefuse) {
            kept_[i] = line.toString();
            return;
        }
        if (!unsettled_[i].isEmpty() && unsettled_[i].constLast() == line)
            return;   // the same line again: taken or refused as the one before
        unsettled_[i].append(line.toString());
        unsettledSize_[i] += line.size();
        if (unsettledSize_[i] > unsettledMost)
            settle(i);
    }

    // As apply does: from the latest line back, the first one taken settles
    // the key, and the lines before it no longer count.
    void settle(std::size_t i)
    {
        QStringList& candidates = unsettled_[i];
        for (auto line = candidates.crbegin(); line != candidates.crend(); ++line) {
            const qsizetype at = line->indexOf(separator);
            if (keys[i].read(scratch_, line->mid(at + separator.size()))) {
                kept_[i] = *line;
                break;
            }
        }
        candidates.clear();
        unsettledSize_[i] = 0;
    }

    QByteArray line_;          // the line being read, behind a line end after the first
    qsizetype behind_ = 0;     // 1 when line_ starts with that line end
    bool tooLong_ = false;     // the line being read is longer than longestLine
    std::array<QString, std::size(keys)> kept_;               // null: no line taken
    std::array<QStringList, std::size(keys)> unsettled_;      // lines not yet judged
    std::array<qsizetype, std::size(keys)> unsettledSize_{};
    Settings scratch_;         // where a line is tried
};

} // namespace

QString fileName()
{
    return QStringLiteral("Zorvane Prefs.txt");
}

bool readLines(QIODevice& device, QStringList& lines)
{
    LineReader reader;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    bool complete = true;
    while (!device.atEnd()) {
        const qint64 got = device.read(piece.data(), piece.size());
        if (got <= 0) {
            complete = false;   // not at the end, yet nothing came: a read error
            break;
        }
        reader.feed(piece.constData(), got);
    }
    // The last line may have no end; after a failure, what came of a line counts as one.
    reader.finish(lines);
    return complete;
}

void apply(Settings& settings, const QStringList& lines)
{
    // A later line wins: reading from the end, the first line of a key that
    // its row takes settles it, and the key's earlier lines are passed by.
    std::array<bool, std::size(keys)> settled{};
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        qsizetype at = 0;
        const KeyRow* row = keyOf(*line, at);
        if (!row || settled[row - keys])
            continue;
        if (row->read(settings, line->mid(at + separator.size())))
            settled[row - keys] = true;
    }
}

QByteArray write(const Settings& settings)
{
    QString text;
    for (const KeyRow& known : keys)
        text += QLatin1String(known.name) + separator + known.write(settings) + QLatin1Char('\n');
    return text.toUtf8();
}

int languageRow(const QString& code)
{
    static const QString codes[] = {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ch be")};
    for (int row = 0; row < 3; ++row)
        if (code.compare(codes[row], Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

QPoint placeMainWindow(QPoint saved, QSize window, QSize display)
{
    if (saved.x() < 0 || saved.y() < 20 || display.width() < window.width() + saved.x()
        || display.height() < window.height() + saved.y())
        return QPoint(20, 60);
    return saved;
}

} // namespace PrefsFile
