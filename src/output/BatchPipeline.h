#pragma once

#include "BatchRun.h"
#include "PictureWork.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lumigraf {

// The shared state of one batch run. The coordinator (the thread that calls loop())
// decides, in list order, what happens to each picture and talks to the host;
// workers read and compose pictures ahead of it, and encode and write the pictures
// it decided to write.
class BatchPipeline {
public:
    BatchPipeline(const BatchInputs& inputs, BatchHost& host, const std::string& targetExtension,
                  bool renaming);
    ~BatchPipeline();
    BatchPipeline(const BatchPipeline&) = delete;
    BatchPipeline& operator=(const BatchPipeline&) = delete;

    void startWorkers();
    BatchResult loop();

    // Room for a picture of `pixels` pixels, asked by a reader of picture `index`.
    // Throws NoRoom when other pictures hold the memory it needs.
    void admit(std::size_t index, std::int64_t pixels);

private:
    struct Job {
        PreparedPicture picture;
        std::string prepareError; // empty when it was prepared
        enum class Stage { Waiting, Preparing, NeedsRoom, Prepared } stage = Stage::Waiting;
        std::size_t roomNeeded = 0; // bytes it waits for
        std::size_t reserved = 0;   // bytes of the budget it holds
        WriteOptions options;
        bool memoryDone = false; // its pixels are gone: written, failed or skipped
        std::string outputKey;
        int duplicateOf = -1;
        // Written, and held until the picture whose source it replaces is done.
        std::optional<PendingFile> held;
        std::size_t heldFor = 0;
        bool landed = false;      // its output is in place
        bool keepsSource = false; // it was to be marked but its result never landed
        std::optional<PictureReport> report;
        bool complete = false; // nothing more happens to it
    };

    void work(bool serialBands);
    std::optional<std::size_t> nextToPrepare();
    // Whether the host asked to stop at once (an interrupt); asked with the lock held.
    bool stopRequested();
    void prepare(std::size_t index, PictureWorker& worker, std::unique_lock<std::mutex>& lock);
    void write(std::size_t index, PictureWorker& worker, std::unique_lock<std::mutex>& lock);
    void stopWorkers();
    void releaseMemory(Job& job);
    std::size_t oldestWithMemory();

    // Waits on the coordinator's side until ready() holds, keeping the host's
    // events flowing and handing on finished reports.
    template <typename Ready> void waitFor(std::unique_lock<std::mutex>& lock, Ready ready);
    // Runs f without the lock.
    template <typename F> auto unlocked(std::unique_lock<std::mutex>& lock, F f);
    void flushReports(std::unique_lock<std::mutex>& lock);

    bool decide(std::size_t index, bool& yesToAll, std::unique_lock<std::mutex>& lock);
    bool nameOutput(std::size_t index, PictureReport& report, std::unique_lock<std::mutex>& lock);
    void skip(std::size_t index, PictureReport report, bool keepsSource);
    // The picture's report is final: outputs held for its source are resolved.
    void complete(std::size_t index);
    void resolveHeld(std::size_t held, std::size_t source);
    // Outputs that wait for each other in a ring (a -> b, b -> a): every picture of
    // the ring is marked, so all of them go in place.
    void resolveRing(std::size_t start);
    // Puts a held output in place; its report says how that went.
    void commitHeld(Job& job, PictureReport& report);
    std::optional<std::size_t> pictureWithSource(const std::string& key) const;
    static std::string notMarkedReason(const Job& held, const Job& source);

    const BatchInputs& m_inputs;
    BatchHost& m_host;
    bool m_renameByRules = false;
    std::string m_targetExtension;
    std::vector<Job> m_jobs;
    std::map<std::string, std::size_t> m_sources; // source key -> picture
    // The pictures of the other slices of a sharded batch, by fileIdentity.
    std::map<std::string, std::string> m_otherSlices;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_coordinator;
    std::condition_variable m_workers;
    std::size_t m_nextToTake = 0;
    std::deque<std::size_t> m_writeQueue;
    std::size_t m_inFlight = 0; // taken to be prepared and not yet without memory
    std::size_t m_maxInFlight = 2;
    std::size_t m_budget = 0;
    std::size_t m_reserved = 0;
    std::size_t m_oldest = 0; // no picture before it holds memory
    std::size_t m_nextReport = 0;
    std::size_t m_rowsTaken = 0;
    bool m_stop = false;
    bool m_stopRequested = false;
    // Output paths being written by a worker, and those written, with the picture.
    std::map<std::string, std::size_t> m_writing;
    std::map<std::string, std::size_t> m_written;
    // Pictures whose outputs wait for a picture's source to be done.
    std::map<std::size_t, std::vector<std::size_t>> m_waiting;
    BatchResult m_result;
};

} // namespace lumigraf
