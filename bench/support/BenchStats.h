#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace scenovo::bench {

// The middle of the samples (the mean of the two middle ones for an even
// count); 0 when there are none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The smallest sample; 0 when there are none.
inline double minimum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// CPU seconds of every thread of the process so far: a figure from the main
// thread alone would leave out the workers a benchmark is often about.
inline double processCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The one-minute load average, printed beside the figures of a shared
// machine; -1 when it cannot be read.
inline double loadAverage()
{
    double load = -1;
    if (FILE *file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

// Wall and CPU milliseconds of repeated runs of one piece of work.
struct WallCpuSamples
{
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

template<class Work> void measureWallCpu(WallCpuSamples &samples, Work &&work)
{
    const double cpu = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    samples.wallMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    samples.cpuMs.push_back((processCpuSeconds() - cpu) * 1000.0);
}

} // namespace scenovo::bench
