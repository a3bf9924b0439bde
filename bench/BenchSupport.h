#pragma once

#include <fstream>
#include <string>

namespace tessaline::bench {

//! Peak resident memory of this process in MB.
inline double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

} // namespace tessaline::bench
