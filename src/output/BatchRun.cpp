#include "BatchRun.h"

#include "PictureWork.h"
#include "platform/resample/ParallelBands.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace lumigraf {

namespace {

namespace fs = std::filesystem;

// One file named two ways ("./a.jpg", "a.jpg") is one file to the run.
std::string pathKey(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool hasRenameLayer(const LayerStack& stack) {
    for (const auto& layer : stack) {
        if (layer->Kind == lkRename) {
            return true;
        }
    }
    return false;
}

std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "not enough memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

struct Job {
    PreparedPicture picture;
    std::string prepareError; // empty when it was prepared
    bool prepared = false;
    enum class Decision { Pending, Write, Skip } decision = Decision::Pending;
    WriteOptions options;
    bool finished = false; // the worker is done with it (written, failed or skipped)
    std::string outputKey; // pathKey of the output path, once decided to be written
    int duplicateOf = -1;
    std::string writeError;
    std::optional<PictureReport> report; // final, waiting to be handed on in order
};

// The shared state of one run: the coordinator (the calling thread) decides, in
// list order, what happens to each picture; workers prepare and write.
class Pipeline {
public:
    Pipeline(const BatchInputs& inputs, BatchHost& host, const std::string& targetExtension,
             bool renaming)
        : m_inputs(inputs), m_host(host), m_jobs(inputs.pictures.size()) {
        for (std::size_t i = 0; i < m_jobs.size(); ++i) {
            PreparedPicture& p = m_jobs[i].picture;
            p.sourcePath = inputs.pictures[i];
            std::optional<std::string> newName;
            if (renaming) {
                // A picture without a row in the rename preview fails when reached.
                newName =
                    i < inputs.newNames.size() ? std::optional(inputs.newNames[i]) : std::nullopt;
                if (!newName) {
                    m_jobs[i].prepareError =
                        p.sourcePath + ": the rename preview has no new name for it";
                    continue;
                }
            }
            p.outputPath = outputPathFor(p.sourcePath, inputs.destination, inputs.folder, newName,
                                         targetExtension);
            p.outputExtension = lowerDottedExtension(p.outputPath);
        }
    }

    ~Pipeline() { stopWorkers(); }

    void startWorkers() {
        const int workers = std::clamp(m_inputs.jobs, 1, std::max(1, int(m_jobs.size())));
        // One worker gains nothing from preparing ahead: the decisions are instant.
        m_maxInFlight = workers == 1 ? 1 : 2 * static_cast<std::size_t>(workers);
        for (int w = 0; w < workers; ++w) {
            m_threads.emplace_back([this, serial = workers > 1] { work(serial); });
        }
    }

    BatchResult loop();

private:
    void work(bool serialBands);
    void stopWorkers();
    // Waits on the coordinator's side until ready() holds, keeping the host's
    // events flowing and handing on finished reports.
    template <typename Ready> void waitFor(std::unique_lock<std::mutex>& lock, Ready ready);
    void flushReports(std::unique_lock<std::mutex>& lock);
    void settle(std::size_t index, PictureReport report);
    void skip(std::size_t index);

    const BatchInputs& m_inputs;
    BatchHost& m_host;
    std::vector<Job> m_jobs;
    std::vector<std::jthread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_coordinator;
    std::condition_variable m_workers;
    std::size_t m_nextToTake = 0;
    std::deque<std::size_t> m_writeQueue;
    std::size_t m_inFlight = 0; // taken to be prepared and not yet finished
    std::size_t m_maxInFlight = 2;
    std::size_t m_nextReport = 0;
    bool m_stop = false;
    // Output paths of this run: decided to be written and not yet finished, and
    // written, with the picture that did it.
    std::map<std::string, std::size_t> m_writing;
    std::map<std::string, std::size_t> m_written;
    BatchResult m_result;
};

// A worker writes decided pictures first (that frees their memory), and else
// prepares the next picture while fewer than two per worker are in flight, so that
// no worker idles while its picture waits for its turn to be decided.
void Pipeline::work(bool serialBands) {
    std::optional<resample::SerialBands> serial;
    if (serialBands) {
        serial.emplace(); // every core is busy with pictures already
    }
    PictureWorker worker(*m_inputs.stack);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workers.wait(lock, [&] {
            return m_stop || !m_writeQueue.empty() ||
                   (m_nextToTake < m_jobs.size() && m_inFlight < m_maxInFlight);
        });
        if (m_stop) {
            return;
        }
        if (!m_writeQueue.empty()) {
            const std::size_t index = m_writeQueue.front();
            m_writeQueue.pop_front();
            Job& job = m_jobs[index];
            lock.unlock();
            std::string writeError;
            try {
                worker.write(job.picture, job.options);
            } catch (...) {
                writeError = messageOf(std::current_exception());
            }
            job.picture.release();
            lock.lock();
            job.writeError = writeError;
            const auto writing = m_writing.find(job.outputKey);
            if (writing != m_writing.end() && writing->second == index) {
                m_writing.erase(writing);
            }
            if (writeError.empty()) {
                m_written[job.outputKey] = index;
            }
            job.finished = true;
            --m_inFlight;
            m_coordinator.notify_all();
            m_workers.notify_all();
            continue;
        }
        const std::size_t index = m_nextToTake++;
        ++m_inFlight;
        Job& job = m_jobs[index];
        std::string error = job.prepareError;
        lock.unlock();
        if (error.empty()) {
            try {
                worker.prepare(job.picture);
            } catch (...) {
                error = messageOf(std::current_exception());
            }
        }
        lock.lock();
        job.prepareError = error;
        job.prepared = true;
        m_coordinator.notify_all();
    }
}

// A picture that is not written: its memory goes at once.
void Pipeline::skip(std::size_t index) {
    Job& job = m_jobs[index];
    job.decision = Job::Decision::Skip;
    job.picture.release();
    job.finished = true;
    --m_inFlight;
    m_workers.notify_all();
}

void Pipeline::stopWorkers() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_workers.notify_all();
    m_threads.clear(); // joins
}

template <typename Ready> void Pipeline::waitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
    while (!ready()) {
        flushReports(lock);
        if (ready()) {
            break;
        }
        m_coordinator.wait_for(lock, std::chrono::milliseconds(50));
        if (ready()) {
            break;
        }
        lock.unlock();
        m_host.idle();
        lock.lock();
    }
}

void Pipeline::settle(std::size_t index, PictureReport report) {
    m_jobs[index].report = std::move(report);
}

// Hands finished pictures to the host in list order. Written pictures become
// final once their worker is done with them.
void Pipeline::flushReports(std::unique_lock<std::mutex>& lock) {
    while (m_nextReport < m_jobs.size()) {
        Job& job = m_jobs[m_nextReport];
        if (job.decision == Job::Decision::Write && job.finished && !job.report) {
            PictureReport report;
            report.index = static_cast<int>(m_nextReport);
            report.sourcePath = job.picture.sourcePath;
            report.outputPath = job.picture.outputPath;
            report.duplicateOf = job.duplicateOf;
            if (job.writeError.empty()) {
                report.status = PictureStatus::Written;
            } else {
                report.status = PictureStatus::Failed;
                report.reason = job.writeError;
            }
            job.report = report;
        }
        if (!job.report) {
            return;
        }
        PictureReport report = *job.report;
        ++m_nextReport;
        switch (report.status) {
        case PictureStatus::Written:
            ++m_result.written;
            break;
        case PictureStatus::Failed:
            ++m_result.failed;
            break;
        case PictureStatus::Declined:
            ++m_result.declined;
            break;
        case PictureStatus::Cancelled:
            break;
        }
        m_result.reports.push_back(report);
        lock.unlock();
        m_host.pictureDone(report);
        lock.lock();
    }
}

BatchResult Pipeline::loop() {
    const std::size_t total = m_jobs.size();
    m_result.total = static_cast<int>(total);
    bool yesToAll = false;
    std::string lastOutputPath;
    std::optional<PictureWorker> ownWorker; // for a source replaced by an earlier picture
    std::size_t stoppedAt = total;

    std::unique_lock lock(m_mutex);
    for (std::size_t i = 0; i < total; ++i) {
        Job& job = m_jobs[i];
        flushReports(lock);
        lock.unlock();
        const bool cancel = m_host.cancelRequested();
        lock.lock();
        if (cancel) {
            stoppedAt = i;
            m_result.cancelled = true;
            break;
        }
        lock.unlock();
        m_host.selectionChanged(static_cast<int>(i));
        m_host.pictureStarted(static_cast<int>(i), static_cast<int>(i + 1),
                              static_cast<int>(total));
        lock.lock();
        // A picture once started is finished: Cancel takes effect before the next.
        waitFor(lock, [&] { return job.prepared; });

        PictureReport report;
        report.index = static_cast<int>(i);
        report.sourcePath = job.picture.sourcePath;
        if (!job.prepareError.empty()) {
            report.reason = job.prepareError;
            settle(i, std::move(report));
            skip(i);
            continue;
        }

        // An earlier picture of this run replaced this one's source: it is read
        // again, as it would have been had the pictures gone one at a time.
        const std::string sourceKey = pathKey(job.picture.sourcePath);
        waitFor(lock, [&] { return !m_writing.count(sourceKey); });
        if (m_written.count(sourceKey)) {
            lock.unlock();
            std::string error;
            try {
                if (!ownWorker) {
                    ownWorker.emplace(*m_inputs.stack);
                }
                PreparedPicture fresh;
                fresh.sourcePath = job.picture.sourcePath;
                fresh.outputPath = job.picture.outputPath;
                fresh.outputExtension = job.picture.outputExtension;
                ownWorker->prepare(fresh);
                job.picture = std::move(fresh);
            } catch (...) {
                error = messageOf(std::current_exception());
            }
            lock.lock();
            if (!error.empty()) {
                report.reason = error;
                settle(i, std::move(report));
                skip(i);
                continue;
            }
        }

        const std::string& outputPath = job.picture.outputPath;
        report.outputPath = outputPath;
        lastOutputPath = outputPath;
        const std::string outputKey = pathKey(outputPath);
        // A file still being written by an earlier picture is waited for, so that
        // the question below sees what one picture at a time would have seen.
        waitFor(lock, [&] { return !m_writing.count(outputKey); });
        const auto earlier = m_written.find(outputKey);
        job.duplicateOf = earlier == m_written.end() ? -1 : static_cast<int>(earlier->second);
        report.duplicateOf = job.duplicateOf;

        const bool replaces = outputPath == job.picture.sourcePath || fileExists(outputPath);
        if (replaces && !yesToAll) {
            const OverwriteText text = overwriteText(outputPath);
            OverwriteQuestion question{static_cast<int>(i), outputPath, text.message, text.hint,
                                       job.duplicateOf};
            lock.unlock();
            const OverwriteAnswer answer = m_host.askOverwrite(question);
            lock.lock();
            if (answer == OverwriteAnswer::Cancel) {
                report.status = PictureStatus::Cancelled;
                settle(i, std::move(report));
                skip(i);
                stoppedAt = i;
                m_result.cancelled = true;
                break;
            }
            if (answer == OverwriteAnswer::No) {
                report.status = PictureStatus::Declined;
                settle(i, std::move(report));
                skip(i);
                continue;
            }
            yesToAll = yesToAll || answer == OverwriteAnswer::YesToAll;
        }

        lock.unlock();
        const OutputSettings settings = m_host.outputSettings(); // read anew for each picture
        lock.lock();
        job.options = writeOptionsFor(job.picture, settings);
        job.outputKey = outputKey;
        m_writing[outputKey] = i;
        job.decision = Job::Decision::Write;
        m_writeQueue.push_back(i);
        m_workers.notify_all();
    }

    // Every decided write is finished and reported before the run ends; a picture
    // the run stopped before has no report.
    const std::size_t reportLimit =
        stoppedAt < total && m_jobs[stoppedAt].report ? stoppedAt + 1 : stoppedAt;
    waitFor(lock, [&] { return m_nextReport >= reportLimit; });
    lock.unlock();
    stopWorkers();

    m_result.reached = static_cast<int>(stoppedAt);
    if (yesToAll) {
        m_host.refreshList();
    }
    m_host.selectionChanged(0);
    if (m_result.reached != m_result.declined && m_host.askOpenFolder(kFinishedMessage)) {
        m_result.OpenFolderRequested = true;
        m_result.DestinationFolder = folderOf(lastOutputPath);
    }
    m_result.RunCompleted = true;
    return m_result;
}

} // namespace

BatchRun::BatchRun(BatchInputs inputs, BatchHost& host)
    : m_inputs(std::move(inputs)), m_host(host) {}

BatchResult BatchRun::run() {
    BatchResult refused;
    refused.refused = true;
    refused.total = static_cast<int>(m_inputs.pictures.size());
    const auto refuse = [&](const char* message) {
        refused.refusal = message;
        m_host.showMessage(message);
        return refused;
    };
    if (!m_inputs.stack || m_inputs.stack->empty()) {
        return refuse(kNoChangeMessage);
    }
    if (m_inputs.destination == Destination::ToFolder) {
        if (m_inputs.folder.empty()) {
            return refuse(kSelectFolderMessage);
        }
        std::error_code error;
        if (!fs::is_directory(m_inputs.folder, error)) {
            // One level only: a folder whose parent is missing is refused.
            fs::create_directory(m_inputs.folder, error);
            if (!fs::is_directory(m_inputs.folder, error)) {
                return refuse(kPathDisabledMessage);
            }
        }
    }
    const std::string target = targetExtension(m_host.outputSettings().format);
    Pipeline pipeline(m_inputs, m_host, target, hasRenameLayer(*m_inputs.stack));
    pipeline.startWorkers();
    return pipeline.loop();
}

} // namespace lumigraf
