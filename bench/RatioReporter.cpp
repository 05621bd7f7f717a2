/*
 * Collects one wall and CPU time per benchmark while the console output goes on as usual, then
 * prints ratios between two of them. runInterleaved has to finish before printRatio is called,
 * since the reporter is filled only during the run.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <vector>

namespace lumigraf::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const std::string& name = run.run_name.function_name;
        // The first single run fills the entry and later ones leave it alone; a median always
        // replaces it. The key leaves out benchmark arguments, so cases differing only in those
        // share an entry.
        if (median || (run.run_type == Run::RT_Iteration && !m_medians.contains(name))) {
            m_medians[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
}

void RatioReporter::printRatio(const char* label, const std::string& ours,
                               const std::string& reference, double target) const {
    const auto a = m_medians.find(ours);
    const auto b = m_medians.find(reference);
    // Zero reference times are rejected too, as they are the divisors below.
    if (a == m_medians.end() || b == m_medians.end() || b->second.wall <= 0 || b->second.cpu <= 0) {
        return;
    }
    std::printf("%-42s wall %8.3f / %8.3f ms = %5.2fx   cpu %8.3f / %8.3f ms = %5.2fx", label,
                a->second.wall, b->second.wall, a->second.wall / b->second.wall, a->second.cpu,
                b->second.cpu, a->second.cpu / b->second.cpu);
    if (target > 0) {
        std::printf("   (target under %gx)", target);
    }
    std::printf("\n");
}

int runInterleaved(int argc, char** argv, RatioReporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name, so that a flag from the command line is parsed later
    // and overrides it.
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace lumigraf::bench
