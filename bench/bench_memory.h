#pragma once
// The process's own memory figures, for the benches' peak measurements.
#include <cstdlib>
#include <fstream>
#include <string>

// A size line ("VmRSS:", "AnonHugePages:" …) of a /proc file of this
// process, in KiB, or -1.
inline long sizeLineKiB(const char* path, const std::string& key)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}

// A size line of /proc/self/status ("VmRSS:", "VmHWM:"), in KiB.
inline long statusKiB(const std::string& key)
{
    return sizeLineKiB("/proc/self/status", key);
}

// A size line of /proc/self/smaps_rollup ("AnonHugePages:"), in KiB: the
// memory of the whole process that huge pages back.
inline long rollupKiB(const std::string& key)
{
    return sizeLineKiB("/proc/self/smaps_rollup", key);
}

// Lets the next peak be measured from the current size on.
inline void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}
