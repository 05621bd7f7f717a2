/*
 * Keeps a list of files, a selection and one wide bitmap of thumbnails in step with a folder on
 * disk. Listing a folder raises the generation, fills the entries and gives the same paths to the
 * worker; deliverResults() later draws each current result into its cell or removes the entry.
 * Cell positions follow from an entry's index, so the list and the bitmap must change together.
 * Adding and deleting pictures work on the same list and throw when the file operation fails.
 */
#include "WatermarkLibrary.h"

#include "LibraryFilter.h"
#include "StripGeometry.h"
#include "StripThumbnail.h"
#include "platform/Error.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace lumigraf::editor {

namespace fs = std::filesystem;
using namespace StripGeometry;

namespace {

// Every entry of the folder that is not itself a folder, in the order the file
// system gives them; none when the folder is missing or cannot be read.
std::vector<std::string> folderFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // A separate error code, because the loop ends on error: an entry whose kind cannot be
        // read is still listed and does not cut the listing short.
        std::error_code kindError;
        if (!it->is_directory(kindError)) {
            files.push_back(it->path().string());
        }
    }
    return files;
}

FastBitmap whiteStrip(int count) {
    FastBitmap strip(stripWidth(count), Height);
    strip.fill(255, 255, 255);
    return strip;
}

} // namespace

WatermarkLibrary::WatermarkLibrary(std::string programFolder, StripWorker::Notify notify)
    : m_programFolder(std::move(programFolder)), m_strip(whiteStrip(0)),
      m_worker(std::move(notify)) {}

WatermarkLibrary::~WatermarkLibrary() = default;

void WatermarkLibrary::chooseCategory(int category) {
    m_worker.stop();
    m_category = category;
    m_categoryFolder = categoryFolder(m_programFolder, category);
    if (category == kUserCategory) {
        std::error_code error;
        // A folder that cannot be made lists nothing; adding reports it.
        fs::create_directories(m_categoryFolder, error);
    }
    ListCategory(m_categoryFolder);
}

void WatermarkLibrary::activate() {
    chooseCategory(0);
}

void WatermarkLibrary::ListCategory(const std::string& folder) {
    m_worker.stop();
    ++m_generation;
    m_entries.clear();
    m_selected = 0;
    std::vector<std::string> files = folderFiles(folder);
    for (std::size_t i = 0; i < files.size(); ++i) {
        // origin is the position in files, which is also the index the worker reports, since it
        // gets that same vector below.
        m_entries.push_back({files[i], static_cast<int>(i), false});
    }
    m_strip = whiteStrip(count());
    if (!files.empty()) {
        m_worker.start(m_generation, std::move(files));
    }
}

std::vector<std::string> WatermarkLibrary::paths() const {
    std::vector<std::string> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        result.push_back(entry.path);
    }
    return result;
}

bool WatermarkLibrary::deliverResults() {
    bool changed = false;
    for (StripResult& result : m_worker.take()) {
        if (result.generation != m_generation) {
            continue;
        }
        // Matched by origin and not by position, because a removed entry shifts the later ones.
        // With three files and the first removed, the worker's index 2 is found at position 1.
        // Added entries have origin -1 and match nothing.
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
            return entry.origin == result.index;
        });
        if (it == m_entries.end()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(it - m_entries.begin());
        if (result.drawn()) {
            drawCell(index, result.thumbnail);
        } else {
            removeEntry(index);
        }
        changed = true;
    }
    return changed;
}

void WatermarkLibrary::stopDrawing() {
    m_worker.stop();
}

void WatermarkLibrary::finishDrawing() {
    m_worker.wait();
    deliverResults();
}

bool WatermarkLibrary::pressAt(int x) {
    const int index = indexAt(x);
    if (index < 0 || index >= count()) {
        return false;
    }
    m_selected = index;
    return true;
}

void WatermarkLibrary::choose() {
    m_chosen = hasSelection() ? path(m_selected) : std::string();
}

// A count of 4 and a source cat.png give 05.png, or 06.png when 05.png exists; a count of 99 gives
// 100.png.
std::string WatermarkLibrary::addedName(const std::string& folder, int count,
                                        std::string_view source) {
    const std::string extension = fs::path(std::string(source)).extension().string();
    for (int number = count + 1;; ++number) {
        std::string name = std::to_string(number);
        if (name.size() < 2) {
            name.insert(0, "0");
        }
        name += extension;
        std::error_code error;
        if (!fs::exists(fs::path(folder) / name, error)) {
            return name;
        }
    }
}

WatermarkLibrary::AddResult WatermarkLibrary::addPicture(const std::string& source) {
    chooseCategory(kUserCategory);
    std::error_code error;
    fs::create_directories(m_categoryFolder, error);
    if (error) {
        throw fileError(m_categoryFolder, "the folder cannot be made: " + error.message());
    }
    // Plain concatenation: m_categoryFolder has to end with a separator.
    const std::string target = m_categoryFolder + addedName(m_categoryFolder, count(), source);
    bool shown = false;
    if (isLibraryPicture(source)) {
        FastBitmap thumbnail;
        try {
            thumbnail = libraryThumbnail(source);
        } catch (const std::exception&) {
            return AddResult::NotLoaded;
        }
        m_entries.push_back({target, -1, false});
        resizeStrip();
        drawCell(m_entries.size() - 1, thumbnail);
        m_selected = count() - 1;
        shown = true;
    }
    // Without an overwrite option copy_file reports an error when the target already exists, so no
    // file is replaced.
    fs::copy_file(source, target, error);
    if (error) {
        if (shown) {
            removeEntry(m_entries.size() - 1);
        }
        throw fileError(source,
                        "the picture cannot be copied to " + target + ": " + error.message());
    }
    return shown ? AddResult::Added : AddResult::Copied;
}

// Without a selection or a yes nothing is touched. The new listing after the removal also puts the
// selection back on the first entry.
bool WatermarkLibrary::deleteSelected() {
    if (!hasSelection() || !askYesNo || !askYesNo(kDeleteCaption, kDeleteQuestion)) {
        return false;
    }
    const std::string file = path(m_selected);
    std::error_code error;
    fs::remove(file, error);
    if (error) {
        throw fileError(file, "the picture cannot be deleted: " + error.message());
    }
    ListCategory(m_categoryFolder);
    return true;
}

void WatermarkLibrary::drawCell(std::size_t index, const FastBitmap& thumbnail) {
    m_entries[index].drawn = true;
    thumbnail.drawTo(m_strip, boxLeft(static_cast<int>(index)), BoxTop);
}

void WatermarkLibrary::removeEntry(std::size_t index) {
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // The cells after the removed one move one cell to the left.
    FastBitmap strip = whiteStrip(count());
    const int cut = boxLeft(static_cast<int>(index));
    m_strip.drawPartTo(strip, 0, 0, cut, Height, 0, 0);
    // Reads the old bitmap, which is one cell wider than the new one: the part behind the removed
    // cell starts CellWidth further right and lands at the cut.
    m_strip.drawPartTo(strip, cut, 0, strip.width() - cut, Height, cut + CellWidth, 0);
    m_strip = std::move(strip);
    // With entry 3 selected and entry 1 removed, the selection becomes 2 and stays on the same
    // picture. When the selected entry itself goes, the next one takes its index, or the clamp
    // picks the new last one.
    if (static_cast<int>(index) < m_selected) {
        --m_selected;
    }
    m_selected = std::clamp(m_selected, 0, std::max(0, count() - 1));
}

void WatermarkLibrary::resizeStrip() {
    FastBitmap strip = whiteStrip(count());
    m_strip.drawPartTo(strip, 0, 0, std::min(strip.width(), m_strip.width()), Height, 0, 0);
    m_strip = std::move(strip);
}

} // namespace lumigraf::editor
