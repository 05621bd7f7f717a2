/*
 * Runs a callback over consecutive row ranges, the first on the calling thread and the others on
 * threads of their own where these can be started. Cores, rows and estimated work set the number
 * of ranges, and a thread-local flag held by SerialBands forces a single one. Failures are kept
 * per band and the first in band order is rethrown after the join.
 */
#include "ParallelBands.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace lumigraf::resample {

namespace {

// Below this a thread costs more than it saves.
constexpr double kWorkPerThread = 8.0e6;
constexpr int kMaxThreads = 8;
constexpr int kMinRowsPerBand = 16;

thread_local bool t_serial = false;

} // namespace

// Keeping the earlier value lets these objects nest: an inner one ending leaves the outer one's
// setting in force.
SerialBands::SerialBands() : m_previous(t_serial) {
    t_serial = true;
}
SerialBands::~SerialBands() {
    t_serial = m_previous;
}

void forEachBand(int rows, double work, const std::function<void(int, int)>& band) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = std::clamp(std::min({cores, kMaxThreads, rows / kMinRowsPerBand,
                                           static_cast<int>(work / kWorkPerThread)}),
                                 1, kMaxThreads);
    if (bands == 1 || t_serial) {
        band(0, rows);
        return;
    }

    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
    auto run = [&](int index) {
        try {
            // Neighbouring bands compute the same bound, so no row is skipped or done twice: 100
            // rows in 3 bands split at 33 and 66.
            band(static_cast<int>(static_cast<long long>(rows) * index / bands),
                 static_cast<int>(static_cast<long long>(rows) * (index + 1) / bands));
        } catch (...) {
            // An exception leaving a thread's function would end the program. Each band has its
            // own slot, so no lock is needed.
            failures[static_cast<std::size_t>(index)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(static_cast<std::size_t>(bands - 1));
        for (int index = 1; index < bands; ++index) {
            try {
                threads.emplace_back(run, index);
            } catch (const std::system_error&) {
                run(index); // no thread to be had: do the band here
            }
        }
        run(0);
    } // the threads join here
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace lumigraf::resample
