// The number text helpers over any text and mask: no undefined behaviour, a
// number text reads the same whole or as a start, and a whole number written
// without separators reads back as itself.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A double from the first bytes, then a text and a mask parted by a NUL.
    double value = 0;
    const size_t valueSize = std::min(size, sizeof value);
    std::memcpy(&value, data, valueSize);
    const std::string_view rest(reinterpret_cast<const char*>(data) + valueSize, size - valueSize);
    const size_t cut = rest.find('\0');
    const std::string_view text = rest.substr(0, cut);
    const std::string_view mask = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);

    const bool numeric = platform::IsNumeric(text);
    const double whole = platform::CDbl(text);
    const double start = platform::Val(text);
    if (numeric)
        FUZZ_CHECK(whole == start || (std::isnan(whole) && std::isnan(start)));
    else
        FUZZ_CHECK(whole == 0);

    platform::Format(value, mask);
    platform::Format(whole, mask);
    platform::Format(value, std::string(platform::kGroupedMask) + std::string(platform::kDecimalsSuffix));
    if (numeric && std::fabs(whole) < 1e15 && whole == std::trunc(whole)) {
        const std::string written = platform::Format(whole, platform::kPlainMask);
        FUZZ_CHECK(platform::IsNumeric(written));
        FUZZ_CHECK(platform::CDbl(written) == whole);
    }
    return 0;
}
