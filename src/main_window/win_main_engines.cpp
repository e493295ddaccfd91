// The engines take everything as parameters; these wrappers hand them the
// window's state, the localised error texts and the tick clock.
#include <QLineEdit>
#include <QString>

#include <optional>

#include "base_conversion.h"
#include "digit_grouping.h"
#include "localisation.h"
#include "ticks.h"
#include "ui_win_main.h"
#include "win_main.h"
#include "words_en.h"
#include "words_fr.h"

namespace {

// The engines work on std::string; toStdString encodes as UTF-8 and fromStdString decodes it, so
// accented letters in the localised texts survive both ways.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// No value means no time limit. endTicks is a point on the tick clock, not a duration: an attempt
// begun at tick 1000 with 30 ticks allowed passes 1030.
std::optional<engines::Deadline> deadlineFor(bool timed, std::int64_t endTicks)
{
    if (!timed)
        return std::nullopt;
    return engines::Deadline{endTicks, platform::currentTickSource()};
}

} // namespace

QString WinMain::ConvNbreBase(const QString& digits, int baseOrg, int baseDest, const QString& alphabet) const
{
    // Built anew at each call, so the texts follow the current language and match those
    // isErrorText compares with.
    const engines::ConvErrorTexts errors{utf8(Localisation::Txt_ErrNbre()), utf8(Localisation::Txt_ErrBase())};
    return fromUtf8(engines::ConvNbreBase(utf8(digits), baseOrg, baseDest, utf8(alphabet), errors));
}

QString WinMain::FormatType(const QString& digits, int base, bool grouped) const
{
    return fromUtf8(engines::FormatType(utf8(digits), base, grouped));
}

QString WinMain::FormatNbre(const QString& text, bool grouped) const
{
    return fromUtf8(engines::FormatNbre(utf8(text), grouped));
}

QString WinMain::ConvNbreLettresFr(const QString& digits, bool belgianSwiss) const
{
    // The currency name is read from its field at the call, so the same digits can give other
    // words once that field changes.
    return fromUtf8(engines::ConvNbreLettresFr(utf8(digits), belgianSwiss, utf8(form_->EditFieldMonnaies->text()),
                                               utf8(Localisation::Txt_EntrerNbreAuDessousDe())));
}

QString WinMain::ConvNbreLettresEn(const QString& digits) const
{
    return fromUtf8(engines::ConvNbreLettresEn(utf8(digits), utf8(Localisation::Txt_EntrerNbreAuDessousDe())));
}

// On the interface thread, while no job of the service runs.
void WinMain::DecompPremCalc(std::uint64_t n, bool timed)
{
    // Replaces the previous factors. A timed call needs TicksFinCalc set just before, as
    // DecompPremDeb does; DecompPremFin then takes an empty list or a leading 0 as an attempt
    // without result.
    Nbre_Decompose = Calculation().factorizeNow(n, deadlineFor(timed, TicksFinCalc));
}

std::uint64_t WinMain::NbresPremCalc(std::uint64_t bound, bool timed)
{
    const engines::PrimeGrowth growth = Calculation().growNow(bound, deadlineFor(timed, TicksFinCalc));
    // Overwritten by each call, so MemoryFull() speaks of the latest growth only. The last prime
    // is returned however the growth ended.
    memoryFull_ = growth.end == engines::GrowthEnd::MemoryFull;
    return growth.lastPrime;
}
