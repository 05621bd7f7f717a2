/*
 * Holds the picture entries, the set of their file identities and the selection, and changes the
 * three together. The add methods refuse unsuitable or already listed files, obtain a summary for
 * the rest, append entries and finish with finishAdd, which starts a selection if there is none.
 * Progress steps can let the user interface run and change the list, so the batch loops look paths
 * up again instead of trusting earlier positions. Selection order matters, because removal treats
 * the last selected index as the current one.
 */
#include "ImageList.h"

#include "FolderScan.h"
#include "PictureKinds.h"
#include "SummaryPipeline.h"
#include "TextRules.h"
#include "Thumbnail.h"
#include "platform/FileIdentity.h"
#include "platform/PathText.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace lumigraf::imagelist {

namespace {

namespace fs = std::filesystem;

// The error_code overload makes a path that cannot be examined count as no directory instead of
// throwing.
bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

bool isFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

ImageList::ImageList(ListSettings& settings, std::string appFolder, PictureSummariser summarise)
    : m_settings(settings), m_appFolder(withSlash(std::move(appFolder))),
      m_summarise(std::move(summarise)) {}

// Returns -1 when the file is not listed. The set answers that common case without a scan, which
// works only while m_paths holds exactly the identities in m_entries; append, RemoveSelected and
// ClearList each update both.
int ImageList::indexOfPath(const std::string& path) const {
    const std::string identity = fileIdentity(path);
    if (!m_paths.contains(identity)) {
        return -1;
    }
    for (int i = 0; i < EntryCount(); ++i) {
        if (m_entries[static_cast<std::size_t>(i)].identity == identity) {
            return i;
        }
    }
    return -1;
}

// --- Selection ------------------------------------------------------------------------

bool ImageList::isSelected(int index) const {
    return std::find(m_selection.begin(), m_selection.end(), index) != m_selection.end();
}

// Ignores indexes outside the list and ones already selected, so the drag code in BrowserModel can
// pass rows past the end. A new index goes to the back, and selecting a row again does not move it
// there.
void ImageList::select(int index) {
    if (index >= 0 && index < EntryCount() && !isSelected(index)) {
        m_selection.push_back(index);
    }
}

void ImageList::deselect(int index) {
    std::erase(m_selection, index);
}

void ImageList::setSelection(const std::vector<int>& indices) {
    m_selection.clear();
    for (const int index : indices) {
        select(index);
    }
}

void ImageList::SelectAll() {
    // Pushes directly because after the clear each index is new and in range; calling select would
    // search the growing selection for every entry.
    m_selection.clear();
    for (int i = 0; i < EntryCount(); ++i) {
        m_selection.push_back(i);
    }
}

// --- Adding ---------------------------------------------------------------------------

void ImageList::append(const std::string& name, const std::string& path, PictureSummary summary,
                       Rgb lightOutline) {
    ImageEntry entry;
    entry.name = name;
    entry.type = typeOf(name);
    entry.size = sizeText(summary.width, summary.height);
    entry.path = path;
    entry.identity = fileIdentity(path);
    entry.thumbnail = makeThumbnail(summary.view, lightOutline);
    entry.exif = std::move(summary.exif);
    // Read from entry.exif because the summary's own record was moved from just above.
    entry.date = entry.exif.DateTime;
    // Must come before the entry is moved into the list, since the move leaves its identity string
    // unspecified.
    m_paths.insert(entry.identity);
    m_entries.push_back(std::move(entry));
}

// The picture is read from loadPath, while path is what the entry records and what its identity
// comes from.
bool ImageList::AddEntry(const std::string& loadPath, const std::string& name,
                         const std::string& path, Rgb lightOutline) {
    PictureSummary summary;
    try {
        summary = m_summarise(loadPath);
    } catch (const std::exception&) {
        return false; // pictures that cannot be loaded are skipped without a word
    }
    append(name, path, std::move(summary), lightOutline);
    return true;
}

AddResult ImageList::finishAdd(int added) {
    AddResult result;
    result.added = added;
    // An existing selection is left alone. The first entry is selected even when this call added
    // nothing, provided the list has entries and no selection.
    if (m_selection.empty() && !m_entries.empty()) {
        m_selection.push_back(0);
        result.selectionStarted = true;
    }
    return result;
}

// Tries the remembered folder, then MyPhoto under the program's folder, then that folder itself.
// m_appFolder already ends in a slash from the constructor, so the name can be appended directly.
std::string ImageList::addFilesStartFolder() const {
    const std::string remembered = m_settings.value(kOpenPicDir);
    if (isDirectory(remembered)) {
        return remembered;
    }
    const std::string photos = m_appFolder + "MyPhoto";
    return isDirectory(photos) ? photos : m_appFolder;
}

AddResult ImageList::AddFiles(const std::vector<std::string>& picked, ProgressSink& progress) {
    if (picked.empty()) {
        return {};
    }
    // Stored before the files are checked, so the folder is remembered even when all of them are
    // refused.
    m_settings.setValue(kOpenPicDir, folderOf(picked.front()));

    // Decided before decoding so that no work is spent on files the list refuses;
    // decided again when each is added, since a hand-over may add one meanwhile.
    std::vector<std::string> candidates;
    // Maps a picked file to its place in the pipeline, or -1 when refused; refused[i] is set
    // exactly in the -1 case, which makes the dereference in the loop below valid. If the second
    // of three files is refused, this holds 0, -1, 1.
    std::vector<int> candidateOf(picked.size(), -1);
    std::vector<std::optional<SkipReason>> refused(picked.size());
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < picked.size(); ++i) {
        const std::string& path = picked[i];
        if (!isPictureName(fileNameOf(path))) {
            refused[i] = SkipReason::NotAPicture;
        } else if (!isFile(path)) {
            // The list check catches files added earlier and the seen set catches the same file
            // picked twice in this call. The insert runs only for a file that is not listed yet.
            refused[i] = SkipReason::Unreadable;
        } else if (indexOfPath(path) >= 0 || !seen.insert(fileIdentity(path)).second) {
            refused[i] = SkipReason::AlreadyListed;
        } else {
            candidateOf[i] = static_cast<int>(candidates.size());
            candidates.push_back(path);
        }
    }

    progress.start(kLoadingLabel, static_cast<int>(picked.size()));
    SummaryPipeline pipeline(m_summarise, candidates);
    int added = 0;
    std::vector<SkippedFile> skipped;
    // After a cancel, the files not yet reached appear neither as added nor as skipped, while
    // those already appended stay in the list.
    for (std::size_t i = 0; i < picked.size() && !progress.cancelled(); ++i) {
        progress.step(static_cast<int>(i) + 1);
        if (candidateOf[i] < 0) {
            skipped.push_back({fileNameOf(picked[i]), *refused[i]});
            continue;
        }
        std::optional<PictureSummary> summary =
            pipeline.take(static_cast<std::size_t>(candidateOf[i]));
        if (!summary) {
            // An empty result means no summary could be made. The lookup after it is repeated
            // because the list may have gained this file since the first pass.
            skipped.push_back({fileNameOf(picked[i]), SkipReason::Unreadable});
        } else if (indexOfPath(picked[i]) >= 0) {
            skipped.push_back({fileNameOf(picked[i]), SkipReason::AlreadyListed});
        } else {
            append(fileNameOf(picked[i]), picked[i], std::move(*summary), kLightOutline);
            ++added;
        }
    }
    progress.finish();
    AddResult result = finishAdd(added);
    result.skipped = std::move(skipped);
    return result;
}

std::string ImageList::addFolderStartFolder() const {
    return m_settings.value(kDirectory);
}

AddResult ImageList::AddFolder(const std::string& folder, ProgressSink& progress) {
    if (folder.empty()) {
        return {};
    }
    m_settings.setValue(kDirectory, folder);
    const std::string base = withSlash(folder);
    // An unreadable folder gives no names, so the loops do nothing and the result reports neither
    // added nor skipped files.
    const std::vector<std::string> names = folderFiles(base);

    struct Candidate {
        std::string name;
        Rgb lightOutline;
        std::size_t order; // place in the folder's name order
    };
    std::vector<Candidate> candidates;
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    // Kept with their place in the folder so that the notice lists them in order.
    std::vector<std::pair<std::size_t, SkippedFile>> skipped;
    int pictures = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!isPictureName(names[i])) {
            continue;
        }
        ++pictures;
        const std::string path = base + names[i];
        // The index i counts all names in the folder, pictures or not. When the first name is no
        // picture, no candidate gets kLightOutline.
        if (indexOfPath(path) < 0 && seen.insert(fileIdentity(path)).second) {
            // Only the folder's first file keeps the usual light outline.
            candidates.push_back({names[i], i == 0 ? kLightOutline : kFolderLightOutline, i});
            paths.push_back(path);
        } else {
            skipped.push_back({i, {names[i], SkipReason::AlreadyListed}});
        }
    }

    progress.start(kLoadingLabel, pictures);
    SummaryPipeline pipeline(m_summarise, paths);
    int counter = 0;
    int added = 0;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        // The first candidate is tried without asking for a cancel; from the second on, a cancel
        // ends the loop and keeps what was added.
        if (k > 0 && progress.cancelled()) {
            break;
        }
        const Candidate& candidate = candidates[k];
        // Checked before the step, so a file that arrived in the meantime is skipped without
        // advancing the progress or taking its summary. The same check follows take, because the
        // step itself may let the list change.
        if (indexOfPath(paths[k]) >= 0) {
            skipped.push_back({candidate.order, {candidate.name, SkipReason::AlreadyListed}});
            continue;
        }
        progress.step(++counter);
        std::optional<PictureSummary> summary = pipeline.take(k);
        if (!summary) {
            skipped.push_back({candidate.order, {candidate.name, SkipReason::Unreadable}});
        } else if (indexOfPath(paths[k]) >= 0) {
            skipped.push_back({candidate.order, {candidate.name, SkipReason::AlreadyListed}});
        } else {
            append(candidates[k].name, paths[k], std::move(*summary), candidates[k].lightOutline);
            ++added;
        }
    }
    progress.finish();
    // The first pass recorded the listed files and the loading loop appended its own failures
    // after them. If file 0 is unreadable and file 1 was already listed, the vector holds 1, 0
    // until this sort.
    std::stable_sort(skipped.begin(), skipped.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    AddResult result = finishAdd(added);
    for (auto& [order, file] : skipped) {
        result.skipped.push_back(std::move(file));
    }
    return result;
}

// The last condition does the adding: AddEntry runs only when the earlier tests pass, and its
// failure becomes the refusal. An empty refused therefore means exactly one entry was added.
AddResult ImageList::AddHandedOver(const std::string& path) {
    std::optional<SkipReason> refused;
    if (!isPictureName(fileNameOf(path))) {
        refused = SkipReason::NotAPicture;
    } else if (!isFile(path)) {
        refused = SkipReason::Unreadable;
    } else if (indexOfPath(path) >= 0) {
        refused = SkipReason::AlreadyListed;
    } else if (!AddEntry(path, fileNameOf(path), path)) {
        refused = SkipReason::Unreadable;
    }
    AddResult result = finishAdd(refused ? 0 : 1);
    if (refused) {
        result.skipped.push_back({fileNameOf(path), *refused});
    }
    return result;
}

std::string skippedNotice(const std::vector<SkippedFile>& skipped) {
    if (skipped.empty()) {
        return {};
    }
    constexpr std::size_t kNamesShown = 3;
    std::string notice = skipped.size() == 1
                             ? std::string("1 file was not added:")
                             : std::to_string(skipped.size()) + " files were not added:";
    // Five skipped files give the heading, three names with reasons and "and 2 more". A carriage
    // return separates the lines.
    for (std::size_t i = 0; i < skipped.size() && i < kNamesShown; ++i) {
        const char* reason = skipped[i].reason == SkipReason::NotAPicture
                                 ? "not a picture this program reads"
                             : skipped[i].reason == SkipReason::Unreadable ? "cannot be read"
                                                                           : "already in the list";
        notice += "\r" + skipped[i].name + " (" + reason + ")";
    }
    if (skipped.size() > kNamesShown) {
        notice += "\rand " + std::to_string(skipped.size() - kNamesShown) + " more";
    }
    return notice;
}

// --- Removing and refreshing ----------------------------------------------------------

bool ImageList::RemoveSelected() {
    if (m_selection.empty()) {
        return false;
    }
    // Removing rows 1 and 3 of four, selected in that order, gives current 3; two entries remain,
    // so the new selection is min(3, 1) = 1.
    const int current = m_selection.back();
    // Paths are collected first because each erase shifts the indexes behind it, which would make
    // the remaining selected positions point at other entries.
    std::vector<std::string> paths;
    for (const int index : m_selection) {
        paths.push_back(m_entries[static_cast<std::size_t>(index)].path);
    }
    for (const std::string& path : paths) {
        const int index = indexOfPath(path);
        if (index >= 0) {
            // The identity is read from the entry, so it must leave the set before the entry is
            // erased. Left behind, it would defeat the quick miss test in indexOfPath.
            m_paths.erase(m_entries[static_cast<std::size_t>(index)].identity);
            m_entries.erase(m_entries.begin() + index);
        }
    }
    m_selection.clear();
    if (!m_entries.empty()) {
        m_selection.push_back(std::min(current, EntryCount() - 1));
    }
    return true;
}

void ImageList::ClearList() {
    m_entries.clear();
    m_paths.clear();
    m_selection.clear();
}

void ImageList::RefreshSelected(ProgressSink& progress) {
    // A copy, since m_selection can change while a progress step runs; the paths taken from it
    // stay valid as keys even when entries move.
    const std::vector<int> positions = m_selection;
    std::vector<std::string> paths;
    for (const int index : positions) {
        paths.push_back(m_entries[static_cast<std::size_t>(index)].path);
    }
    progress.start(kUpdatingLabel, static_cast<int>(positions.size()));
    SummaryPipeline pipeline(m_summarise, paths);
    for (std::size_t k = 0; k < positions.size() && !progress.cancelled(); ++k) {
        progress.step(static_cast<int>(k) + 1);
        std::optional<PictureSummary> summary = pipeline.take(k);
        // The user interface ran during the step; find the entry by its path again.
        const int index = indexOfPath(paths[k]);
        if (!summary || index < 0) {
            continue; // a file that no longer loads keeps its old entry
        }
        // Looked up anew in each round, because an entry added during a later step can reallocate
        // m_entries and leave an older reference dangling.
        ImageEntry& entry = m_entries[static_cast<std::size_t>(index)];
        entry.size = sizeText(summary->width, summary->height);
        entry.thumbnail = makeThumbnail(summary->view, kLightOutline);
        entry.exif = std::move(summary->exif);
    }
    progress.finish();
}

} // namespace lumigraf::imagelist
