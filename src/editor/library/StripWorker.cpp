/*
 * Draws thumbnails for a list of files on a background thread and hands them over through a queue
 * guarded by a mutex. start() first ends the previous listing, then run() walks the paths and
 * publish() queues a result for each one it reaches, failed ones included. The owner's callback
 * fires when the queue stops being empty, and take() empties it again.
 */
#include "StripWorker.h"

#include "LibraryFilter.h"
#include "StripThumbnail.h"

#include <exception>
#include <utility>

namespace lumigraf::editor {

StripWorker::StripWorker(Notify notify) : m_notify(std::move(notify)) {}

StripWorker::~StripWorker() {
    stop();
}

void StripWorker::start(std::uint64_t generation, std::vector<std::string> paths) {
    stop();
    // Set before the thread exists, so DrawingActive() cannot read false between start() and the
    // thread's first step.
    m_active.store(true, std::memory_order_release);
    m_thread =
        std::jthread([this, generation, paths = std::move(paths)](std::stop_token stop) mutable {
            run(std::move(stop), generation, std::move(paths));
        });
}

void StripWorker::stop() {
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
    const std::lock_guard lock(m_mutex);
    m_results.clear();
}

void StripWorker::wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::vector<StripResult> StripWorker::take() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_results, {});
}

void StripWorker::run(std::stop_token stop, std::uint64_t generation,
                      std::vector<std::string> paths) {
    for (std::size_t i = 0; i < paths.size() && !stop.stop_requested(); ++i) {
        StripResult result{generation, static_cast<int>(i), FastBitmap()};
        if (isLibraryPicture(paths[i])) {
            try {
                result.thumbnail = libraryThumbnail(paths[i]);
            } catch (const std::exception&) {
                // A picture that cannot be read leaves the strip; the rest go on.
            }
        }
        publish(std::move(result));
    }
    m_active.store(false, std::memory_order_release);
}

void StripWorker::publish(StripResult result) {
    bool wasEmpty = false;
    {
        const std::lock_guard lock(m_mutex);
        wasEmpty = m_results.empty();
        m_results.push_back(std::move(result));
    }
    // One notice per batch: the owner takes everything queued when it gets to it.
    if (wasEmpty && m_notify) {
        // Called after the lock is released, so a callback that reaches take() does not block on
        // m_mutex.
        m_notify();
    }
}

} // namespace lumigraf::editor
