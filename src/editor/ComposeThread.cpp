/*
 * Lends a standing thread to one caller at a time: run posts a pointer to the work and sleeps
 * until loop has finished it. One mutex and one condition variable serve both directions, so each
 * wait tests its own condition.
 */
#include "ComposeThread.h"

#include <utility>

namespace lumigraf::editor {

ComposeThread::ComposeThread() : m_thread([this] { loop(); }) {}

ComposeThread::~ComposeThread() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ComposeThread::run(const std::function<void()>& work) {
    std::unique_lock lock(m_mutex);
    m_work = &work;
    m_done = false;
    m_failure = nullptr;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_done; });
    if (std::exception_ptr failure = std::exchange(m_failure, nullptr)) {
        std::rethrow_exception(failure);
    }
}

void ComposeThread::loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_work || m_stopping; });
        if (!m_work) {
            return;
        }
        const std::function<void()>& work = *m_work;
        // Unlocked while the work runs, so the mutex is not held through a long render.
        lock.unlock();
        std::exception_ptr failure;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // Cleared before the next wait, which would otherwise pass at once and run the same work
        // again.
        m_work = nullptr;
        m_failure = failure;
        m_done = true;
        m_changed.notify_all();
    }
}

} // namespace lumigraf::editor
