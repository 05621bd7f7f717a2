#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace lumigraf::bench {

// Prints the runs as the console does and keeps each benchmark's median (or its only
// run) to print ratios at the end. Both times are kept: on a shared machine the wall
// time carries waiting for a core, the process's CPU time does not.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // One line: ours against reference, wall and CPU; a target above 0 is printed
    // beside it. Nothing when either was not run.
    void printRatio(const char* label, const std::string& ours, const std::string& reference,
                    double target = 0) const;

private:
    struct Times {
        double wall;
        double cpu;
    };
    std::map<std::string, Times> m_medians;
};

// Runs the registered benchmarks with their repetitions interleaved, which spreads
// any slow spell of a shared machine over all of them instead of one and so keeps
// the ratios fair; a flag given on the command line wins. Returns 1 for an unknown
// argument, else 0.
int runInterleaved(int argc, char** argv, RatioReporter& reporter);

} // namespace lumigraf::bench
