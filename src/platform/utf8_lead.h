#pragma once
// What a byte that begins a character asks of the bytes after it in
// well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF): how many continuation bytes follow, and the range the first of
// them must lie in (every later one lies in 80..BF).
namespace platform {

struct Utf8Lead {
    int continuations;   // -1: the byte cannot begin a character; 0: ASCII
    unsigned char low;
    unsigned char high;
};

constexpr Utf8Lead utf8Lead(unsigned char byte)
{
    if (byte < 0x80)
        return {0, 0x80, 0xBF};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, 0x80, 0xBF};
    if (byte == 0xE0)
        return {2, 0xA0, 0xBF};
    if (byte == 0xED)
        return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {2, 0x80, 0xBF};
    if (byte == 0xF0)
        return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {3, 0x80, 0xBF};
    if (byte == 0xF4)
        return {3, 0x80, 0x8F};
    return {-1, 0x80, 0xBF};   // 80..C1, F5..FF
}

} // namespace platform
