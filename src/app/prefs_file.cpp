#include "prefs_file.h"

#include <QIODevice>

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

QDateTime readDateTime(const QString& value)
{
    for (const QString& format : {sqlDateTime, QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime date = QDateTime::fromString(value, format);
        if (date.isValid())
            return date;
    }
    return {};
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
    void (*read)(Settings& s, const QString& value);
};

const KeyRow keys[] = {
    {"Date Launch",
     [](const Settings& s) {
         return s.dateLaunch.isValid() ? s.dateLaunch.toLocalTime().toString(sqlDateTime) : QString();
     },
     [](Settings& s, const QString& value) {
         if (const QDateTime date = readDateTime(value); date.isValid())
             s.dateLaunch = date;
     }},
    {"Deja Envoye Don 03", [](const Settings& s) { return boolText(s.dejaDonne); },
     [](Settings& s, const QString& value) { s.dejaDonne = readBool(value); }},
    {"Auto Check Update", [](const Settings& s) { return boolText(s.autoCheckUpdt); },
     [](Settings& s, const QString& value) { s.autoCheckUpdt = readBool(value); }},
    {"Volume Sonore", [](const Settings& s) { return QString::number(s.volume); },
     [](Settings& s, const QString& value) { s.volume = readInt16(value); }},
    {"Fenetre WinMain",
     [](const Settings& s) { return listText({s.winMainLeft, s.winMainTop, s.winMainWidth, s.winMainHeight}); },
     // The window's size is its own: only its place is read.
     [](Settings& s, const QString& value) {
         s.winMainLeft = listField(value, 1);
         s.winMainTop = listField(value, 2);
     }},
    {"Majuscule", [](const Settings& s) { return boolText(s.majuscule); },
     [](Settings& s, const QString& value) { s.majuscule = readBool(value); }},
    {"Fenetre WinNbres_1ers",
     [](const Settings& s) { return listText({s.winNBP[0], s.winNBP[1], s.winNBP[2], s.winNBP[3]}); },
     [](Settings& s, const QString& value) {
         for (int i = 0; i < 4; ++i)
             s.winNBP[i] = listField(value, i + 1);
     }},
    {"Liste Nb1ers Visible", [](const Settings& s) { return boolText(s.listeVisible); },
     [](Settings& s, const QString& value) { s.listeVisible = readBool(value); }},
    // A path cut at a line break would name another file: keep none.
    {"Fichier Nbres 1ers", [](const Settings& s) { return holdsLineBreak(s.primeFile) ? QString() : s.primeFile; },
     [](Settings& s, const QString& value) { s.primeFile = value; }},
    {"Nbre Nb Prem par Lignes", [](const Settings& s) { return QString::number(s.nbPparLigne); },
     [](Settings& s, const QString& value) { s.nbPparLigne = readInt16(value); }},
    {"Base Org", [](const Settings& s) { return QString::number(s.baseOrg); },
     [](Settings& s, const QString& value) { s.baseOrg = readInt32(value); }},
    {"Base Dest", [](const Settings& s) { return QString::number(s.baseDest); },
     [](Settings& s, const QString& value) { s.baseDest = readInt32(value); }},
    {"Nbre Base 09AZ", [](const Settings& s) { return QString::number(s.base09AZ); },
     [](Settings& s, const QString& value) { s.base09AZ = readInt32(value); }},
    {"Format Auto", [](const Settings& s) { return boolText(s.formatAuto); },
     [](Settings& s, const QString& value) { s.formatAuto = readBool(value); }},
    {"Trait d'union", [](const Settings& s) { return boolText(s.traitUnion); },
     [](Settings& s, const QString& value) { s.traitUnion = readBool(value); }},
    {"Langue Nombre Lettre", [](const Settings& s) { return singleLine(s.langue); },
     [](Settings& s, const QString& value) { s.langue = value; }},
    {"Monnaie", [](const Settings& s) { return singleLine(s.monnaie); },
     [](Settings& s, const QString& value) { s.monnaie = value; }},
    {"Centime", [](const Settings& s) { return singleLine(s.centime); },
     [](Settings& s, const QString& value) { s.centime = value; }},
    {"Monnaies", [](const Settings& s) { return singleLine(s.monnaies); },
     [](Settings& s, const QString& value) { s.monnaies = value; }},
    {"Centimes", [](const Settings& s) { return singleLine(s.centimes); },
     [](Settings& s, const QString& value) { s.centimes = value; }},
};

QString decodeLine(QByteArray raw)
{
    if (raw.endsWith('\n'))
        raw.chop(1);
    if (raw.endsWith('\r'))
        raw.chop(1);
    return Fncts::DecodeText(raw, QStringLiteral("UTF-8"));
}

} // namespace

QString fileName()
{
    return QStringLiteral("Zorvane Prefs.txt");
}

bool readLines(QIODevice& device, QStringList& lines)
{
    while (!device.atEnd()) {
        const QByteArray raw = device.readLine();
        if (raw.isEmpty())
            return false;   // not at the end, yet nothing came: a read error
        lines.append(decodeLine(raw));
    }
    return true;
}

void apply(Settings& settings, const QStringList& lines)
{
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(separator);
        if (at < 0)
            continue;   // no key: such a line matches none
        const QString key = line.left(at);
        const QString value = line.mid(at + separator.size());
        for (const KeyRow& known : keys) {
            if (key.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0) {
                known.read(settings, value);
                break;
            }
        }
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
