#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace lumigraf::editor {

// The thread the editor composes its pictures on, so that the canvas shows the very
// pixels a run writes. Qt shares one FreeType face per font file between every font
// of that file on a thread, and drawing the windows' own hinted text at small sizes
// changes the outlines later taken from that face on the same thread. Text drawn on a
// thread that draws nothing else, as a run's threads and the command line do, comes
// out the same every time.
class ComposeThread {
public:
    ComposeThread();
    ~ComposeThread();
    ComposeThread(const ComposeThread&) = delete;
    ComposeThread& operator=(const ComposeThread&) = delete;

    // Runs `work` on the thread and returns when it is done; what it throws is thrown
    // here. The caller waits meanwhile, so `work` may use the caller's objects freely.
    void run(const std::function<void()>& work);

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_work = nullptr;
    std::exception_ptr m_failure;
    bool m_done = false;
    bool m_stopping = false;
    std::thread m_thread; // last: it starts once everything above exists
};

} // namespace lumigraf::editor
