#include "blanks.h"

#include "utf8_lead.h"

namespace platform {

namespace {

// A character of the text: its code and how many code units it takes.
struct Character {
    char32_t code;
    std::size_t units;
};

// Every blank and line end lies in the basic plane: a surrogate is neither.
Character characterAt(std::u16string_view text, std::size_t at)
{
    return {text[at], 1};
}

// A byte that begins no well-formed character stands alone, as no blank.
Character characterAt(std::string_view text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const Utf8Lead lead = utf8Lead(byte(at));
    if (lead.continuations <= 0)
        return {lead.continuations == 0 ? byte(at) : U'\uFFFD', 1};
    const auto units = static_cast<std::size_t>(lead.continuations) + 1;
    if (text.size() - at < units || byte(at + 1) < lead.low || byte(at + 1) > lead.high)
        return {U'\uFFFD', 1};
    char32_t code = byte(at) & (0x3F >> lead.continuations);
    for (std::size_t i = at + 1; i < at + units; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {U'\uFFFD', 1};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, units};
}

template <typename Char>
std::basic_string<Char> withoutBlanksOf(std::basic_string_view<Char> text)
{
    std::basic_string<Char> out;
    out.reserve(text.size());
    std::size_t kept = 0;   // out up to its last character that is neither a blank nor a line end
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        const std::basic_string_view<Char> units = text.substr(at, c.units);
        at += c.units;
        if (isBlank(c.code) || (isBlankOrLineEnd(c.code) && out.empty()))
            continue;
        out.append(units);
        if (!isBlankOrLineEnd(c.code))
            kept = out.size();
    }
    out.resize(kept);
    return out;
}

} // namespace

std::string withoutBlanks(std::string_view utf8)
{
    return withoutBlanksOf(utf8);
}

std::u16string withoutBlanks(std::u16string_view utf16)
{
    return withoutBlanksOf(utf16);
}

} // namespace platform
