#pragma once
// What the benchmark programs measure with: wall time since a moment, and the process's peak memory.
#include <chrono>
#include <sys/resource.h>

namespace orvex::bench {

using Reloj = std::chrono::steady_clock;

inline double segundos(Reloj::time_point desde) {
    return std::chrono::duration<double>(Reloj::now() - desde).count();
}

// The peak resident memory of this process so far, in KiB.
inline long picoKiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

} // namespace orvex::bench
