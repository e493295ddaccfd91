#pragma once
// The process's own memory figures, for the benches' peak measurements.
#include <cstdlib>
#include <fstream>
#include <string>

// A size line of /proc/self/status ("VmRSS:", "VmHWM:"), in KiB.
inline long statusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}

// A size line of /proc/self/smaps_rollup ("AnonHugePages:"), in KiB: the
// memory of the whole process that huge pages back.
inline long rollupKiB(const std::string& key)
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}

// Lets the next peak be measured from the current size on.
inline void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}
