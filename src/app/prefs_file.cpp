#include "prefs_file.h"

#include <QIODevice>

#include <array>
#include <cmath>
#include <cstdint>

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

// Whether the text has the digits and separators of its form at their places
// and names a real day and time: Qt's date parser, slow on a flood of lines,
// then only confirms.
bool looksLikeDateTime(const QString& value, const char* format)
{
    int fields[6] = {0, 0, 0, 0, 0, 0};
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
    return QDate::isValid(fields[0], fields[1], fields[2]) && QTime::isValid(fields[3], fields[4], fields[5]);
}

QDateTime readDateTime(const QString& value)
{
    const char* format = dateTimeFormat(value.size());
    if (!format || !looksLikeDateTime(value, format))
        return {};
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
     }},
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

} // namespace

QString fileName()
{
    return QStringLiteral("Zorvane Prefs.txt");
}

bool readLines(QIODevice& device, QStringList& lines)
{
    QByteArray bytes;
    bool complete = true;
    while (!device.atEnd()) {
        const QByteArray chunk = device.read(1024 * 1024);
        if (chunk.isEmpty()) {
            complete = false;   // not at the end, yet nothing came: a read error
            break;
        }
        bytes += chunk;
    }
    // One repair of the whole text is the repair of each line (a line end is
    // never part of a character, so a bad byte never reaches past its line),
    // without the cost of a decoding per line.
    const QString text = Fncts::DecodeText(bytes, QStringLiteral("UTF-8"));
    // Only the lines that set a key are kept: whatever else a damaged or
    // foreign file holds costs neither memory nor time afterwards.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        qsizetype at = 0;
        if (keyOf(line, at))
            lines.append(line.toString());
        start = end + 1;
    }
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
