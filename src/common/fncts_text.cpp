/*
 * Cuts marked texts into numbered fragments, strips blanks from numbers, and assembles the build
 * labels from compile-time macros. No state is kept between calls beyond one constant separator.
 * FracTexte is the one function here that reaches the user, through a message box when the
 * requested fragment is absent.
 */
#include "fncts_text.h"

#include <QtGlobal>

#include <string_view>

#include "blanks.h"
#include "build_info.h"
#include "fncts_dialogs.h"

namespace Fncts {

namespace {

const QString& fragmentSeparator()
{
    static const QString separator = QStringLiteral("\u00BF%");
    return separator;
}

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

QString withoutBlanks(const QString& text)
{
    // The length is given in UTF-16 units, so an embedded null character does not end the text
    // early.
    return QString::fromStdU16String(platform::withoutBlanks(std::u16string_view(QStringView(text).utf16(), text.size())));
}

QString FracTexte(const QString& text, int part)
{
    if (part >= 1) {
        // Empty fragments must be kept or the numbering would shift: "a¿%¿%b" gives "a", "" and
        // "b", so part 3 is "b". A text without a separator is its own part 1.
        const QStringList fragments = text.split(fragmentSeparator(), Qt::KeepEmptyParts);
        if (part <= fragments.size())
            return fragments.at(part - 1);
    }
    // Reached for a part below 1 as well as for one past the last fragment; the caller still gets
    // a usable, empty text.
    MsgBox(InternalErrorText(QStringLiteral("FracTexte. Partie = ") + QString::number(part)
                             + QStringLiteral("\n \n") + text));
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
    return QStringLiteral(ZV_BUILD_DATE) + noBreakSpace + QStringLiteral(ZV_BUILD_TIME) + noBreakSpace
        + QStringLiteral(ZV_BUILD_ZONE);
}

QString NrmStgEnc(const QString& text, quint32 /*unused*/) { return text; }

QDateTime MemeDate(const QDateTime& date)
{
    if (date.isNull())
        return QDateTime();
    return QDateTime(date);
}

} // namespace Fncts
