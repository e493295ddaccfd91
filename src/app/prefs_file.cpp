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

enum class Key {
    DateLaunch,
    DejaDonne,
    AutoCheckUpdate,
    Volume,
    WinMain,
    Majuscule,
    WinNbres1ers,
    ListeVisible,
    PrimeFile,
    NbPparLigne,
    BaseOrg,
    BaseDest,
    Base09AZ,
    FormatAuto,
    TraitUnion,
    Langue,
    Monnaie,
    Centime,
    Monnaies,
    Centimes,
};

// The keys in the order the file is written.
struct KeyName {
    Key key;
    const char* name;
};
constexpr KeyName keys[] = {
    {Key::DateLaunch, "Date Launch"},
    {Key::DejaDonne, "Deja Envoye Don 03"},
    {Key::AutoCheckUpdate, "Auto Check Update"},
    {Key::Volume, "Volume Sonore"},
    {Key::WinMain, "Fenetre WinMain"},
    {Key::Majuscule, "Majuscule"},
    {Key::WinNbres1ers, "Fenetre WinNbres_1ers"},
    {Key::ListeVisible, "Liste Nb1ers Visible"},
    {Key::PrimeFile, "Fichier Nbres 1ers"},
    {Key::NbPparLigne, "Nbre Nb Prem par Lignes"},
    {Key::BaseOrg, "Base Org"},
    {Key::BaseDest, "Base Dest"},
    {Key::Base09AZ, "Nbre Base 09AZ"},
    {Key::FormatAuto, "Format Auto"},
    {Key::TraitUnion, "Trait d'union"},
    {Key::Langue, "Langue Nombre Lettre"},
    {Key::Monnaie, "Monnaie"},
    {Key::Centime, "Centime"},
    {Key::Monnaies, "Monnaies"},
    {Key::Centimes, "Centimes"},
};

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

QString valueOf(const Settings& s, Key key)
{
    switch (key) {
    case Key::DateLaunch:
        return s.dateLaunch.isValid() ? s.dateLaunch.toLocalTime().toString(sqlDateTime) : QString();
    case Key::DejaDonne:
        return boolText(s.dejaDonne);
    case Key::AutoCheckUpdate:
        return boolText(s.autoCheckUpdt);
    case Key::Volume:
        return QString::number(s.volume);
    case Key::WinMain:
        return QStringLiteral("%1,%2,%3,%4").arg(s.winMainLeft).arg(s.winMainTop).arg(s.winMainWidth).arg(s.winMainHeight);
    case Key::Majuscule:
        return boolText(s.majuscule);
    case Key::WinNbres1ers:
        return QStringLiteral("%1,%2,%3,%4").arg(s.winNBP[0]).arg(s.winNBP[1]).arg(s.winNBP[2]).arg(s.winNBP[3]);
    case Key::ListeVisible:
        return boolText(s.listeVisible);
    case Key::PrimeFile:
        // A path cut at a line break would name another file: keep none.
        return holdsLineBreak(s.primeFile) ? QString() : s.primeFile;
    case Key::NbPparLigne:
        return QString::number(s.nbPparLigne);
    case Key::BaseOrg:
        return QString::number(s.baseOrg);
    case Key::BaseDest:
        return QString::number(s.baseDest);
    case Key::Base09AZ:
        return QString::number(s.base09AZ);
    case Key::FormatAuto:
        return boolText(s.formatAuto);
    case Key::TraitUnion:
        return boolText(s.traitUnion);
    case Key::Langue:
        return singleLine(s.langue);
    case Key::Monnaie:
        return singleLine(s.monnaie);
    case Key::Centime:
        return singleLine(s.centime);
    case Key::Monnaies:
        return singleLine(s.monnaies);
    case Key::Centimes:
        return singleLine(s.centimes);
    }
    return QString();
}

void store(Settings& s, Key key, const QString& value)
{
    switch (key) {
    case Key::DateLaunch:
        if (const QDateTime date = readDateTime(value); date.isValid())
            s.dateLaunch = date;
        break;
    case Key::DejaDonne:
        s.dejaDonne = readBool(value);
        break;
    case Key::AutoCheckUpdate:
        s.autoCheckUpdt = readBool(value);
        break;
    case Key::Volume:
        s.volume = readInt16(value);
        break;
    case Key::WinMain:
        s.winMainLeft = listField(value, 1);
        s.winMainTop = listField(value, 2);
        break;
    case Key::Majuscule:
        s.majuscule = readBool(value);
        break;
    case Key::WinNbres1ers:
        for (int i = 0; i < 4; ++i)
            s.winNBP[i] = listField(value, i + 1);
        break;
    case Key::ListeVisible:
        s.listeVisible = readBool(value);
        break;
    case Key::PrimeFile:
        s.primeFile = value;
        break;
    case Key::NbPparLigne:
        s.nbPparLigne = readInt16(value);
        break;
    case Key::BaseOrg:
        s.baseOrg = readInt32(value);
        break;
    case Key::BaseDest:
        s.baseDest = readInt32(value);
        break;
    case Key::Base09AZ:
        s.base09AZ = readInt32(value);
        break;
    case Key::FormatAuto:
        s.formatAuto = readBool(value);
        break;
    case Key::TraitUnion:
        s.traitUnion = readBool(value);
        break;
    case Key::Langue:
        s.langue = value;
        break;
    case Key::Monnaie:
        s.monnaie = value;
        break;
    case Key::Centime:
        s.centime = value;
        break;
    case Key::Monnaies:
        s.monnaies = value;
        break;
    case Key::Centimes:
        s.centimes = value;
        break;
    }
}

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
        for (const KeyName& known : keys) {
            if (key.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0) {
                store(settings, known.key, value);
                break;
            }
        }
    }
}

QByteArray write(const Settings& settings)
{
    QString text;
    for (const KeyName& known : keys)
        text += QLatin1String(known.name) + separator + valueOf(settings, known.key) + QLatin1Char('\n');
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
