#include "BatchPipeline.h"

#include "MemoryBudget.h"
#include "platform/FileIdentity.h"
#include "platform/Limits.h"
#include "platform/resample/ParallelBands.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace lumigraf {

namespace {

namespace fs = std::filesystem;

// One file named two ways ("./a.jpg", "a.jpg", "link/a.jpg") is one file to the run:
// its folder is resolved, its name is kept (replacing a link replaces the link).
std::string pathKey(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) {
        absolute = fs::path(path);
    }
    absolute = absolute.lexically_normal();
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    return ((error ? absolute.parent_path() : folder) / absolute.filename()).string();
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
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

// Asks the run for room before a reader allocates a picture.
class JobGate : public PixelGate {
public:
    JobGate(BatchPipeline& pipeline, std::size_t index) : m_pipeline(pipeline), m_index(index) {}
    void admit(std::int64_t pixels) override { m_pipeline.admit(m_index, pixels); }

private:
    BatchPipeline& m_pipeline;
    std::size_t m_index;
};

} // namespace

BatchPipeline::BatchPipeline(const BatchInputs& inputs, BatchHost& host,
                             const std::string& targetExtension, bool renaming)
    : m_inputs(inputs), m_host(host), m_renameByRules(renaming && inputs.rename.has_value()),
      m_targetExtension(targetExtension), m_jobs(inputs.pictures.size()),
      m_budget(inputs.memoryBudget > 0 ? inputs.memoryBudget : defaultMemoryBudget()),
      m_rowsTaken(inputs.firstRow) {
    for (const std::string& other : inputs.otherSlices) {
        m_otherSlices.emplace(fileIdentity(other), other);
    }
    int jpegEntryQuality = 0;
    if (inputs.jpegBlocks && !m_jobs.empty()) {
        const OutputSettings settings = host.outputSettings();
        if (settings.format == OutputFormat::Jpeg) {
            jpegEntryQuality = settings.jpegQuality;
        }
    }
    for (std::size_t i = 0; i < m_jobs.size(); ++i) {
        PreparedPicture& p = m_jobs[i].picture;
        p.sourcePath = inputs.pictures[i];
        p.keepFormat = targetExtension.empty();
        p.jpegEntryQuality = jpegEntryQuality;
        m_sources.emplace(pathKey(p.sourcePath), i);
        std::optional<std::string> newName;
        if (m_renameByRules) {
            // The number is known once the pictures before it are read; the row of the
            // list index gives the extension the picture is composed for.
            newName = inputs.rename->row(inputs.firstRow + i, fileNameOf(p.sourcePath)).newName;
        } else if (renaming) {
            // A picture without a row in the rename preview fails when reached.
            if (i >= inputs.newNames.size()) {
                m_jobs[i].prepareError =
                    p.sourcePath + ": the rename preview has no new name for it";
                continue;
            }
            newName = inputs.newNames[i];
        }
        p.outputPath = outputPathFor(p.sourcePath, inputs.destination, inputs.folder, newName,
                                     targetExtension);
        p.outputExtension = lowerDottedExtension(p.outputPath);
    }
}

BatchPipeline::~BatchPipeline() {
    stopWorkers();
}

void BatchPipeline::startWorkers() {
    const int workers = std::clamp(m_inputs.jobs, 1, std::max(1, int(m_jobs.size())));
    // One worker gains nothing from preparing ahead: the decisions are instant.
    m_maxInFlight = workers == 1 ? 1 : 2 * static_cast<std::size_t>(workers);
    for (int w = 0; w < workers; ++w) {
        m_threads.emplace_back([this, serial = workers > 1] { work(serial); });
    }
}

void BatchPipeline::stopWorkers() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_workers.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

template <typename F> auto BatchPipeline::unlocked(std::unique_lock<std::mutex>& lock, F f) {
    lock.unlock();
    struct Relock {
        std::unique_lock<std::mutex>& lock;
        ~Relock() { lock.lock(); }
    } relock{lock};
    return f();
}

// ---- memory ----

std::size_t BatchPipeline::oldestWithMemory() {
    while (m_oldest < m_jobs.size() && m_jobs[m_oldest].memoryDone) {
        ++m_oldest;
    }
    return m_oldest;
}

void BatchPipeline::admit(std::size_t index, std::int64_t pixels) {
    const std::size_t bytes = static_cast<std::size_t>(pixels) * kBytesPerPixel;
    std::lock_guard lock(m_mutex);
    Job& job = m_jobs[index];
    if (bytes <= job.reserved) {
        return;
    }
    const std::size_t more = bytes - job.reserved;
    // The oldest picture always goes ahead: alone it fits, as in a run of one job.
    if (m_reserved + more > m_budget && index != oldestWithMemory()) {
        throw NoRoom{bytes};
    }
    m_reserved += more;
    job.reserved = bytes;
}

void BatchPipeline::releaseMemory(Job& job) {
    job.picture.release();
    m_reserved -= job.reserved;
    job.reserved = 0;
    if (!job.memoryDone) {
        job.memoryDone = true;
        --m_inFlight;
    }
    m_workers.notify_all();
}

// ---- workers ----

// A picture that waited for room goes first once the room is there; no new picture
// is started while one waits, so that it does not wait for ever.
bool BatchPipeline::stopRequested() {
    if (!m_stopRequested && m_host.stopRequested()) {
        m_stopRequested = true;
        m_workers.notify_all();
    }
    return m_stopRequested;
}

std::optional<std::size_t> BatchPipeline::nextToPrepare() {
    if (m_stopRequested) {
        return std::nullopt; // nothing new after a stop
    }
    bool waiting = false;
    for (std::size_t i = oldestWithMemory(); i < m_nextToTake; ++i) {
        const Job& job = m_jobs[i];
        if (job.stage != Job::Stage::NeedsRoom) {
            continue;
        }
        if (m_reserved + job.roomNeeded <= m_budget || i == oldestWithMemory()) {
            return i;
        }
        waiting = true;
    }
    if (!waiting && m_nextToTake < m_jobs.size() && m_inFlight < m_maxInFlight) {
        ++m_inFlight;
        return m_nextToTake++;
    }
    return std::nullopt;
}

// A worker writes decided pictures first (that frees their memory), and else
// prepares the next picture while fewer than two per worker are in flight, so that
// no worker idles while its picture waits for its turn to be decided.
void BatchPipeline::work(bool serialBands) {
    std::optional<resample::SerialBands> serial;
    if (serialBands) {
        serial.emplace(); // every core is busy with pictures already
    }
    PictureWorker worker(*m_inputs.stack, m_inputs.jpegBlocks);
    std::unique_lock lock(m_mutex);
    for (;;) {
        std::optional<std::size_t> next;
        m_workers.wait(lock, [&] {
            if (m_stop || !m_writeQueue.empty()) {
                return true;
            }
            next = nextToPrepare();
            return next.has_value();
        });
        if (m_stop) {
            return;
        }
        if (!m_writeQueue.empty()) {
            const std::size_t index = m_writeQueue.front();
            m_writeQueue.pop_front();
            write(index, worker, lock);
        } else {
            prepare(*next, worker, lock);
        }
    }
}

void BatchPipeline::prepare(std::size_t index, PictureWorker& worker,
                            std::unique_lock<std::mutex>& lock) {
    Job& job = m_jobs[index];
    job.stage = Job::Stage::Preparing;
    std::optional<std::size_t> noRoom;
    std::string error = job.prepareError;
    if (error.empty()) {
        unlocked(lock, [&] {
            JobGate gate(*this, index);
            ScopedPixelGate scoped(gate);
            try {
                worker.prepare(job.picture);
            } catch (const NoRoom& room) {
                noRoom = room.bytes;
            } catch (...) {
                error = messageOf(std::current_exception());
            }
        });
    }
    if (noRoom) {
        job.picture.release();
        job.picture.read = false;
        job.picture.warnings.clear();
        m_reserved -= job.reserved;
        job.reserved = 0;
        job.roomNeeded = *noRoom;
        job.stage = Job::Stage::NeedsRoom;
        m_workers.notify_all();
        return;
    }
    job.prepareError = error;
    job.stage = Job::Stage::Prepared;
    m_coordinator.notify_all();
}

void BatchPipeline::write(std::size_t index, PictureWorker& worker,
                          std::unique_lock<std::mutex>& lock) {
    Job& job = m_jobs[index];
    std::optional<PendingFile> file;
    std::string error;
    unlocked(lock, [&] {
        try {
            file = worker.write(job.picture, job.options);
        } catch (...) {
            error = messageOf(std::current_exception());
        }
        job.picture.release();
    });
    releaseMemory(job);

    // An output that replaces the source of a picture not yet done waits for it.
    const std::optional<std::size_t> source = pictureWithSource(job.outputKey);
    const bool other = error.empty() && source && *source != index;
    const bool hold = other && !m_jobs[*source].complete;
    if (other && !hold && m_jobs[*source].keepsSource) {
        // That picture was never marked: its file is all the person has of it.
        file.reset();
        error = notMarkedReason(job, m_jobs[*source]);
    }
    if (hold) {
        job.held = std::move(file);
        job.heldFor = *source;
        m_waiting[*source].push_back(index);
    } else if (error.empty()) {
        unlocked(lock, [&] {
            try {
                file->commit();
            } catch (...) {
                error = messageOf(std::current_exception());
            }
        });
    }
    const auto writing = m_writing.find(job.outputKey);
    if (writing != m_writing.end() && writing->second == index) {
        m_writing.erase(writing);
    }
    if (error.empty()) {
        m_written[job.outputKey] = index;
    }
    if (!hold) {
        PictureReport report = *job.report;
        if (error.empty()) {
            report.status = PictureStatus::Written;
            job.landed = true;
        } else {
            report.status = PictureStatus::Failed;
            report.reason = error;
            job.keepsSource = true;
        }
        job.report = std::move(report);
        complete(index);
    } else {
        resolveRing(index);
    }
    m_coordinator.notify_all();
}

// ---- held outputs ----

std::string BatchPipeline::notMarkedReason(const Job& held, const Job& source) {
    return held.picture.outputPath + ": not written: it would replace " +
           source.picture.sourcePath + ", a picture of this run whose output was not written";
}

std::optional<std::size_t> BatchPipeline::pictureWithSource(const std::string& key) const {
    const auto found = m_sources.find(key);
    return found == m_sources.end() ? std::nullopt : std::optional(found->second);
}

void BatchPipeline::complete(std::size_t index) {
    Job& job = m_jobs[index];
    if (job.complete) {
        return;
    }
    job.complete = true;
    const auto waiting = m_waiting.find(index);
    if (waiting == m_waiting.end()) {
        return;
    }
    const std::vector<std::size_t> held = std::move(waiting->second);
    m_waiting.erase(waiting);
    for (std::size_t h : held) {
        resolveHeld(h, index);
    }
}

void BatchPipeline::resolveHeld(std::size_t heldIndex, std::size_t sourceIndex) {
    Job& held = m_jobs[heldIndex];
    const Job& source = m_jobs[sourceIndex];
    PictureReport report = *held.report;
    if (source.keepsSource) {
        // That picture was never marked: its file is all the person has of it.
        held.held.reset();
        report.status = PictureStatus::Failed;
        report.reason = notMarkedReason(held, source);
        held.keepsSource = true;
    } else if (source.landed && source.outputKey == held.outputKey) {
        // The later picture's own output stands there now, as it would after both.
        held.held.reset();
        report.status = PictureStatus::Written;
        held.landed = true;
    } else {
        commitHeld(held, report);
    }
    held.report = std::move(report);
    complete(heldIndex);
}

void BatchPipeline::commitHeld(Job& job, PictureReport& report) {
    try {
        job.held->commit();
        report.status = PictureStatus::Written;
        job.landed = true;
    } catch (...) {
        report.status = PictureStatus::Failed;
        report.reason = messageOf(std::current_exception());
        job.keepsSource = true;
    }
    job.held.reset();
}

void BatchPipeline::resolveRing(std::size_t start) {
    std::vector<std::size_t> ring{start};
    for (std::size_t next = m_jobs[start].heldFor; next != start; next = m_jobs[next].heldFor) {
        if (!m_jobs[next].held || ring.size() > m_jobs.size()) {
            return; // a chain that ends at a picture not yet done
        }
        ring.push_back(next);
    }
    for (std::size_t member : ring) {
        std::vector<std::size_t>& waiting = m_waiting[m_jobs[member].heldFor];
        waiting.erase(std::remove(waiting.begin(), waiting.end(), member), waiting.end());
    }
    for (std::size_t member : ring) {
        PictureReport report = *m_jobs[member].report;
        commitHeld(m_jobs[member], report);
        m_jobs[member].report = std::move(report);
    }
    for (std::size_t member : ring) {
        complete(member);
    }
}

// ---- coordinator ----

template <typename Ready>
void BatchPipeline::waitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
    while (!ready()) {
        flushReports(lock);
        if (ready()) {
            break;
        }
        m_coordinator.wait_for(lock, std::chrono::milliseconds(50));
        if (ready()) {
            break;
        }
        unlocked(lock, [&] { m_host.idle(); });
    }
}

// Hands finished pictures to the host in list order.
void BatchPipeline::flushReports(std::unique_lock<std::mutex>& lock) {
    while (m_nextReport < m_jobs.size()) {
        const Job& job = m_jobs[m_nextReport];
        if (!job.complete || !job.report) {
            return;
        }
        const PictureReport report = *job.report;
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
        m_result.clashes += report.duplicateOf >= 0 && report.status == PictureStatus::Written;
        m_result.warnings += !report.warnings.empty() && report.status == PictureStatus::Written;
        m_result.damaged += report.damaged && report.status == PictureStatus::Written;
        m_result.reports.push_back(report);
        unlocked(lock, [&] { m_host.pictureDone(report); });
    }
}

void BatchPipeline::skip(std::size_t index, PictureReport report, bool keepsSource) {
    Job& job = m_jobs[index];
    job.keepsSource = keepsSource;
    job.report = std::move(report);
    releaseMemory(job);
    complete(index);
}

// The output path with the picture's number among those read, and the check that
// the composition was made for its extension.
bool BatchPipeline::nameOutput(std::size_t index, PictureReport& report,
                               std::unique_lock<std::mutex>& lock) {
    Job& job = m_jobs[index];
    if (!m_renameByRules) {
        return true;
    }
    const std::size_t row = m_rowsTaken++;
    const std::string newName =
        m_inputs.rename->row(row, fileNameOf(job.picture.sourcePath)).newName;
    const std::string path = outputPathFor(job.picture.sourcePath, m_inputs.destination,
                                           m_inputs.folder, newName, m_targetExtension);
    const std::string unusable = unusableNameReason(newName);
    if (!unusable.empty()) {
        report.reason = job.picture.sourcePath + ": the new name \"" + newName + "\" " + unusable;
        return false;
    }
    if (lowerDottedExtension(path) == job.picture.outputExtension) {
        job.picture.outputPath = path;
        return true;
    }
    // A serial number in the extension: composed again for the extension it has.
    std::string error;
    unlocked(lock, [&] {
        PreparedPicture fresh;
        fresh.sourcePath = job.picture.sourcePath;
        fresh.outputPath = path;
        fresh.outputExtension = lowerDottedExtension(path);
        fresh.keepFormat = job.picture.keepFormat;
        fresh.jpegEntryQuality = job.picture.jpegEntryQuality;
        try {
            PictureWorker(*m_inputs.stack, m_inputs.jpegBlocks).prepare(fresh);
        } catch (...) {
            error = messageOf(std::current_exception());
        }
        job.picture = std::move(fresh);
    });
    report.reason = error;
    return error.empty();
}

// Decides what happens to a prepared picture: false when the run stops here.
bool BatchPipeline::decide(std::size_t i, bool& yesToAll, std::unique_lock<std::mutex>& lock) {
    Job& job = m_jobs[i];
    PictureReport report;
    report.index = static_cast<int>(i);
    report.sourcePath = job.picture.sourcePath;
    if (!job.prepareError.empty()) {
        // A picture that was read but cannot be marked keeps its file.
        if (job.picture.read && m_renameByRules) {
            ++m_rowsTaken;
        }
        report.reason = job.prepareError;
        skip(i, std::move(report), job.picture.read);
        return true;
    }
    if (!nameOutput(i, report, lock)) {
        skip(i, std::move(report), true);
        return true;
    }
    report.warnings = job.picture.warnings;

    const std::string& outputPath = job.picture.outputPath;
    report.outputPath = outputPath;
    m_result.DestinationFolder = folderOf(outputPath);
    const std::string outputKey = pathKey(outputPath);
    if (!job.picture.damage.empty()) {
        // What a damaged file holds beyond what could be decoded is kept for a
        // better reader: its own file is never replaced by the decoded part.
        const std::string damage = "the picture is damaged (" + job.picture.damage + ")";
        if (outputKey == pathKey(job.picture.sourcePath)) {
            report.reason =
                job.picture.sourcePath + ": " + damage + "; it is not written over its own file";
            skip(i, std::move(report), true);
            return true;
        }
        report.damaged = true;
        report.warnings.push_back(damage + "; the output shows what could be decoded");
    }
    // A file still being written by an earlier picture is waited for, so that
    // the question below sees what one picture at a time would have seen.
    waitFor(lock, [&] { return !m_writing.count(outputKey); });
    const auto earlier = m_written.find(outputKey);
    job.duplicateOf = earlier == m_written.end() ? -1 : static_cast<int>(earlier->second);
    report.duplicateOf = job.duplicateOf;
    if (const auto other = m_otherSlices.find(fileIdentity(outputPath));
        other != m_otherSlices.end()) {
        // Numbers can fall otherwise than foreseen when a picture does not read.
        report.reason = sliceClashMessage(outputPath, job.picture.sourcePath, other->second);
        skip(i, std::move(report), true);
        return true;
    }
    const std::optional<std::size_t> sourceOf = pictureWithSource(outputKey);
    const bool laterSource = sourceOf && *sourceOf > i;
    if (sourceOf && *sourceOf < i && m_jobs[*sourceOf].complete && m_jobs[*sourceOf].keepsSource) {
        // An earlier picture whose output was declined or failed lives only in its
        // file: nothing replaces it, and nobody is asked to.
        report.reason = notMarkedReason(job, m_jobs[*sourceOf]);
        skip(i, std::move(report), true);
        return true;
    }

    const bool replaces =
        outputPath == job.picture.sourcePath || job.duplicateOf >= 0 || fileExists(outputPath);
    if (replaces && !yesToAll) {
        OverwriteText text = overwriteText(outputPath);
        if (laterSource) {
            text = laterSourceText(outputPath, job.picture.sourcePath);
        }
        const OverwriteQuestion question{
            static_cast<int>(i), outputPath,      text.message,
            text.hint,           job.duplicateOf, laterSource ? static_cast<int>(*sourceOf) : -1};
        const OverwriteAnswer answer =
            unlocked(lock, [&] { return m_host.askOverwrite(question); });
        if (answer == OverwriteAnswer::Cancel) {
            report.status = PictureStatus::Cancelled;
            skip(i, std::move(report), true);
            return false;
        }
        if (answer == OverwriteAnswer::No) {
            // Its output is not written, so its file is all there is of it: it is
            // kept as a picture not yet read is.
            report.status = PictureStatus::Declined;
            skip(i, std::move(report), true);
            return true;
        }
        yesToAll = yesToAll || answer == OverwriteAnswer::YesToAll;
    }

    // Read anew for each picture.
    const OutputSettings settings = unlocked(lock, [&] { return m_host.outputSettings(); });
    job.options = writeOptionsFor(job.picture, settings);
    job.outputKey = outputKey;
    job.report = std::move(report);
    m_writing[outputKey] = i;
    m_writeQueue.push_back(i);
    m_workers.notify_all();
    return true;
}

BatchResult BatchPipeline::loop() {
    const std::size_t total = m_jobs.size();
    m_result.total = static_cast<int>(total);
    bool yesToAll = false;
    std::size_t stoppedAt = total;

    std::unique_lock lock(m_mutex);
    for (std::size_t i = 0; i < total; ++i) {
        flushReports(lock);
        if (stopRequested() || unlocked(lock, [&] { return m_host.cancelRequested(); })) {
            stoppedAt = i;
            m_result.cancelled = true;
            break;
        }
        unlocked(lock, [&] {
            m_host.selectionChanged(static_cast<int>(i));
            m_host.pictureStarted(static_cast<int>(i), static_cast<int>(i + 1),
                                  static_cast<int>(total));
        });
        // A stop takes effect at once: a picture not yet decided is dropped, however
        // far it was made, and nothing new is started.
        waitFor(lock, [&] { return m_jobs[i].stage == Job::Stage::Prepared || stopRequested(); });
        if (stopRequested()) {
            stoppedAt = i;
            m_result.cancelled = true;
            break;
        }
        if (!decide(i, yesToAll, lock)) {
            stoppedAt = i;
            m_result.cancelled = true;
            break;
        }
    }

    // Every decided write is finished before the run ends.
    waitFor(lock, [&] { return m_writeQueue.empty() && m_writing.empty(); });
    unlocked(lock, [&] { stopWorkers(); });
    // Outputs held for pictures the run did not reach are given up: those pictures
    // keep their files.
    for (std::size_t j = stoppedAt; j < total; ++j) {
        if (!m_jobs[j].complete) {
            m_jobs[j].keepsSource = true;
            complete(j);
        }
    }
    flushReports(lock);
    lock.unlock();

    m_result.reached = static_cast<int>(stoppedAt);
    if (yesToAll) {
        m_host.refreshList();
    }
    m_host.selectionChanged(0);
    if (m_result.reached != m_result.declined && m_host.askOpenFolder(kFinishedMessage)) {
        m_result.OpenFolderRequested = true;
    } else {
        m_result.DestinationFolder.clear();
    }
    m_result.RunCompleted = true;
    return m_result;
}

} // namespace lumigraf
