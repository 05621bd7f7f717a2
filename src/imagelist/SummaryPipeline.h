#pragma once

#include "PictureSummary.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumigraf::imagelist {

// Summarises a run of files on worker threads while the caller takes the results one
// by one in the files' order, so a long add decodes ahead on every core and still adds
// and reports its entries in order. Workers stay a few files ahead of the caller: a
// cancelled command wastes little work.
class SummaryPipeline {
public:
    // threads 0: one per core.
    SummaryPipeline(PictureSummariser summarise, std::vector<std::string> paths, int threads = 0);
    // Waits for the files being summarised; those not yet started are dropped.
    ~SummaryPipeline();
    SummaryPipeline(const SummaryPipeline&) = delete;
    SummaryPipeline& operator=(const SummaryPipeline&) = delete;

    // The summary of paths[index], waiting for it; nullopt when the file failed.
    // Indices are taken in increasing order.
    std::optional<PictureSummary> take(std::size_t index);

private:
    void work();

    PictureSummariser m_summarise;
    std::vector<std::string> m_paths;
    std::vector<std::optional<PictureSummary>> m_results;
    std::vector<bool> m_done;
    std::size_t m_next = 0;  // the next file a worker starts
    std::size_t m_taken = 0; // files the caller has taken
    std::size_t m_ahead = 0; // how far past m_taken workers may start
    bool m_stopping = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::jthread> m_workers;
};

} // namespace lumigraf::imagelist
