#include "fncts_text.h"

#include <QtGlobal>

#include "fncts_dialogs.h"

#if __has_include("build_info.h")
#include "build_info.h"
#endif

namespace Fncts {

namespace {

const QString& fragmentSeparator()
{
    static const QString separator = QStringLiteral("\u00BF%");
    return separator;
}

#if defined(ZV_BUILD_DATE) && defined(ZV_BUILD_TIME) && defined(ZV_BUILD_ZONE)
QString buildDate() { return QStringLiteral(ZV_BUILD_DATE); }
QString buildTime() { return QStringLiteral(ZV_BUILD_TIME); }
QString buildZone() { return QStringLiteral(ZV_BUILD_ZONE); }
#else
// Without the configured header, the compiler's own clock of this file's
// compilation: __DATE__ is "Mmm dd yyyy", __TIME__ "hh:mm:ss", both in the
// build machine's local time, whose zone the compiler does not tell.
QString buildDate()
{
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const QString date = QStringLiteral(__DATE__);
    const int month = int(QByteArray(months).indexOf(date.left(3).toLatin1()) / 3 + 1);
    const int day = date.mid(4, 2).trimmed().toInt();
    return QStringLiteral("%1-%2-%3")
        .arg(date.mid(7, 4))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}
QString buildTime() { return QStringLiteral(__TIME__).left(5); }
QString buildZone() { return QStringLiteral("local"); }
#endif

QString targetSystem()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#elif defined(Q_OS_FREEBSD)
    return QStringLiteral("FreeBSD");
#else
    return QStringLiteral("Unix");
#endif
}

} // namespace

QString FracTexte(const QString& text, int part)
{
    if (part >= 1) {
        const QStringList fragments = text.split(fragmentSeparator(), Qt::KeepEmptyParts);
        if (part <= fragments.size())
            return fragments.at(part - 1);
    }
    const QString eol = QStringLiteral("\n");
    MsgBox(QStringLiteral("Error ! Please contact the authors.") + eol
           + QStringLiteral("FracTexte. Partie = ") + QString::number(part) + eol + QStringLiteral(" ")
           + eol + text);
    return QString();
}

QString TypeCompil()
{
    // Five pieces, nothing between them; no blank between toolkit and version.
    return targetSystem() + QStringLiteral(" %1-bit").arg(QT_POINTER_SIZE * 8)
        + QStringLiteral(" (Qt") + QStringLiteral(QT_VERSION_STR) + QStringLiteral(")");
}

QString BuildStamp()
{
    const QChar noBreakSpace(0x00A0);
    return buildDate() + noBreakSpace + buildTime() + noBreakSpace + buildZone();
}

QString NrmStgEnc(const QString& text, quint32 /*unused*/) { return text; }

QString Naff(const QString& text, bool /*unused1*/, bool /*unused2*/) { return text; }

QDateTime MemeDate(const QDateTime& date)
{
    if (date.isNull())
        return QDateTime();
    return QDateTime(date);
}

} // namespace Fncts
