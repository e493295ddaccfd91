#pragma once
// The one check of the Qt-free tests: a failed check prints where it is (file
// and line of the caller) and what failed; report() prints the tally and gives
// the test's exit code. The first 20 failures are printed, the rest counted.
#include <cstdio>
#include <string>
#include <string_view>

namespace qtfree {

struct Tally {
    int passed = 0;
    int failed = 0;
};

// Where a check is called from. The compilers' builtins take the caller's file and
// line as std::source_location does, which libstdc++ 12 offers gcc but not clang.
struct Where {
    const char* file;
    unsigned line;
    Where(const char* callerFile = __builtin_FILE(), unsigned callerLine = __builtin_LINE())
        : file(callerFile), line(callerLine)
    {
    }
};

inline Tally& tally()
{
    static Tally counts;
    return counts;
}

// describe() gives the message; it is called only when the check fails, so
// a check in a hot loop costs nothing more when it passes.
template <typename Describe>
bool check(bool ok, Describe describe, Where where = {})
{
    Tally& counts = tally();
    if (ok) {
        ++counts.passed;
        return true;
    }
    if (++counts.failed <= 20) {
        const auto what = describe();
        const std::string_view text(what);
        std::printf("FAIL %s:%u: %.*s\n", where.file, where.line,
                    static_cast<int>(text.size()), text.data());
    }
    return false;
}

inline bool check(bool ok, const char* what, Where where = {})
{
    return check(ok, [what] { return std::string_view(what); }, where);
}

// A check's message with the value it found, for check(ok, withValue(…)).
template <typename Value>
auto withValue(const char* what, Value value)
{
    return [what, value] { return std::string(what) + " (" + std::to_string(value) + ")"; };
}

inline int report()
{
    const Tally& counts = tally();
    std::printf("%d passed, %d failed\n", counts.passed, counts.failed);
    return counts.failed == 0 ? 0 : 1;
}

} // namespace qtfree
