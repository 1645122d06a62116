#pragma once
// The memory a step takes beyond what the process held before it: the peak resident size
// during the step (the kernel's high-water mark, reset first) less the size before it, in
// megabytes.
#include <fstream>
#include <functional>
#include <string>

namespace peakmemory {

inline size_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1)) * 1024;
    return 0;
}

inline double extraMegabytes(const std::function<void()>& step) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const size_t before = statusBytes("VmRSS");
    step();
    const size_t peak = statusBytes("VmHWM");
    return peak > before ? static_cast<double>(peak - before) / (1024.0 * 1024.0) : 0.0;
}

}  // namespace peakmemory
