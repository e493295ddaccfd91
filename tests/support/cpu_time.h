#pragma once
// The processor time used so far, in milliseconds, by the calling thread or by
// every thread of the process. Unlike the wall clock it counts the work done
// and not the time spent waiting for a processor, so a bound on it holds on a
// loaded machine as on an idle one. Plain C++: the Qt-free tests use it too.
#include <ctime>

namespace TestSupport {

inline double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

inline double processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

} // namespace TestSupport
