/*
 * Runs a window of background jobs whose results are collected in file order. Workers claim
 * indices through m_next, and take() moves the window by advancing m_taken. The mutex guards both
 * counters, the results and the done flags. One condition variable serves waiting workers and the
 * waiting caller alike, hence notify_all throughout.
 */
#include "SummaryPipeline.h"

#include <algorithm>
#include <exception>

namespace lumigraf::imagelist {

SummaryPipeline::SummaryPipeline(PictureSummariser summarise, std::vector<std::string> paths,
                                 int threads)
    : m_summarise(std::move(summarise)), m_paths(std::move(paths)), m_results(m_paths.size()),
      m_done(m_paths.size(), false) {
    const int count =
        threads > 0 ? threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // With 4 threads this is 8, so files 0 to 7 may start before the first take().
    m_ahead = 2 * static_cast<std::size_t>(count);
    const std::size_t workers = std::min(static_cast<std::size_t>(count), m_paths.size());
    for (std::size_t i = 0; i < workers; ++i) {
        m_workers.emplace_back([this] { work(); });
    }
}

SummaryPipeline::~SummaryPipeline() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_workers.clear(); // joins
}

std::optional<PictureSummary> SummaryPipeline::take(std::size_t index) {
    std::unique_lock lock(m_mutex);
    // Opens the window up to index before waiting; otherwise a caller that skipped files could
    // wait for one no worker may start.
    m_taken = std::max(m_taken, index);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_done[index]; });
    std::optional<PictureSummary> result = std::move(m_results[index]);
    m_results[index].reset();
    m_taken = index + 1;
    lock.unlock();
    m_changed.notify_all();
    return result;
}

void SummaryPipeline::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] {
            return m_stopping || (m_next < m_paths.size() && m_next < m_taken + m_ahead);
        });
        if (m_stopping) {
            return;
        }
        const std::size_t index = m_next++;
        // The index is already claimed, so the slow work runs unlocked and m_summarise may run on
        // several threads at once.
        lock.unlock();
        std::optional<PictureSummary> summary;
        try {
            summary = m_summarise(m_paths[index]);
        } catch (const std::exception&) {
            // A file that cannot be loaded is skipped; the caller sees nullopt.
        }
        lock.lock();
        m_results[index] = std::move(summary);
        m_done[index] = true;
        m_changed.notify_all();
    }
}

} // namespace lumigraf::imagelist
