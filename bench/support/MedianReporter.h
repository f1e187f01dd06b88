#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace scenovo::bench {

// Prints Google Benchmark's table and keeps each benchmark's median in
// milliseconds for the summary: on a busy machine the median of several
// repetitions is what makes two benchmarks comparable. A benchmark counts
// processor time unless it is named as measured in wall (or manual) time.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    explicit MedianReporter(std::set<std::string> wallTimed = {})
        : m_wallTimed(std::move(wallTimed))
    { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred)
                continue;
            const std::string &name = run.run_name.function_name;
            const double time = m_wallTimed.count(name) ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            m_milliseconds[name] = time * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of `name`, or -1 when it did not run or failed.
    double milliseconds(const std::string &name) const
    {
        const auto found = m_milliseconds.find(name);
        return found == m_milliseconds.end() ? -1.0 : found->second;
    }

    // "ours", "theirs" and their ratio against the aim, or "not measured".
    void printRatio(const std::string &ours, const std::string &theirs, double aim) const
    {
        const double a = milliseconds(ours);
        const double b = milliseconds(theirs);
        if (a < 0 || b <= 0) {
            std::printf("  %s / %s: not measured\n", ours.c_str(), theirs.c_str());
            return;
        }
        std::printf("  %-34s %9.2f ms\n  %-34s %9.2f ms\n  ratio %-28s %9.2f x (aim <= %.2f)\n", ours.c_str(), a,
            theirs.c_str(), b, "", a / b, aim);
    }

private:
    std::set<std::string> m_wallTimed;
    std::map<std::string, double> m_milliseconds;
};

} // namespace scenovo::bench
