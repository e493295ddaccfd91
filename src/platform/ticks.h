#pragma once
// The tick clock: sixtieths of a second on a steady clock, as a 64-bit count.
#include <cstdint>

namespace platform {

class TickSource {
public:
    virtual ~TickSource() = default;
    virtual std::int64_t ticks() const = 0;
};

// Steady clock counted from the first call, in sixtieths of a second.
const TickSource& steadyTicks();

// The program's tick clock (System.Ticks): the steady clock unless a test has
// installed another source. Safe to call from any thread.
std::int64_t Ticks();
const TickSource& currentTickSource();
// Installs a source (nullptr restores the steady clock). Tests only.
void setTickSource(const TickSource* source);

} // namespace platform
