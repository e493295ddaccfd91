/*
 * Defines the program's own fdatasync(), which asks a mutex-guarded plan for an error before
 * forwarding to the C library. FailingSync objects hold no state themselves: constructing one
 * replaces the single global plan and destroying one clears it, so only one may live at a time.
 */
#include "failing_sync.h"

#include <cerrno>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace {

struct Plan {
    bool active = false;
    int error = 0;
    int failures = 0;
    int calls = 0;
};

std::mutex planMutex;
Plan plan;

// The error the next call fails with, or 0 to pass it on.
int nextError()
{
    const std::lock_guard lock(planMutex);
    if (!plan.active)
        return 0;
    ++plan.calls;
    // Zero means used up; a negative count never gets here, so it fails for ever.
    if (plan.failures == 0)
        return 0;
    if (plan.failures > 0)
        --plan.failures;
    return plan.error;
}

} // namespace

extern "C" int fdatasync(int fd)
{
    if (const int error = nextError(); error != 0) {
        errno = error;
        return -1;
    }
    using Sync = int (*)(int);
    // RTLD_NEXT skips this very definition, which would otherwise call itself.
    static const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

namespace TestSupport {

FailingSync::FailingSync(int error, int failures)
{
    const std::lock_guard lock(planMutex);
    plan = Plan{true, error, failures, 0};
}

FailingSync::~FailingSync()
{
    const std::lock_guard lock(planMutex);
    plan = Plan{};
}

int FailingSync::calls() const
{
    const std::lock_guard lock(planMutex);
    return plan.calls;
}

} // namespace TestSupport
