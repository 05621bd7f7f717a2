#pragma once

#include "platform/FastBitmap.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace lumigraf::editor {

// One picture of a strip drawn by the worker.
struct StripResult {
    // The listing the picture belongs to; results of an earlier listing are stale.
    std::uint64_t generation = 0;
    // Position of the picture in the list the worker was given.
    int index = 0;
    // Empty when the file is not an accepted picture or cannot be read: it leaves the
    // strip.
    FastBitmap thumbnail;
    bool drawn() const { return !thumbnail.empty(); }
};

// TDrawThds: draws the thumbnails of a strip on its own thread, one at a time, and
// queues each as soon as it is drawn, so that the strip fills in from left to right.
// The worker touches nothing but its queue; the owner takes the results on its own
// thread when notified. Starting a listing first stops the running one and waits for
// it, so at most one thread draws and nothing it queued survives the switch.
class StripWorker {
public:
    // Called on the worker's thread when its queue stops being empty; the owner
    // arranges for take() to run on its own thread. It must not block.
    using Notify = std::function<void()>;

    explicit StripWorker(Notify notify = {});
    ~StripWorker();
    StripWorker(const StripWorker&) = delete;
    StripWorker& operator=(const StripWorker&) = delete;

    // Stops the running listing, then draws `paths` in order under `generation`.
    void start(std::uint64_t generation, std::vector<std::string> paths);
    // Asks the running listing to stop after its current picture, waits for it and
    // drops what it queued.
    void stop();
    // Waits until the running listing has drawn all its pictures.
    void wait();
    // The results queued since the last call, in drawing order.
    std::vector<StripResult> take();
    // DrawingActive: true while a listing's thread runs.
    bool DrawingActive() const { return m_active.load(std::memory_order_acquire); }

private:
    void run(std::stop_token stop, std::uint64_t generation, std::vector<std::string> paths);
    void publish(StripResult result);

    Notify m_notify;
    std::mutex m_mutex;
    std::vector<StripResult> m_results;
    std::atomic<bool> m_active{false};
    // Declared last: destroyed (stopped and joined) before the queue it writes.
    std::jthread m_thread;
};

} // namespace lumigraf::editor
