#pragma once

#include "LibraryCategories.h"
#include "StripWorker.h"
#include "platform/FastBitmap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumigraf::editor {

// The watermark library's state and rules, without widgets: the categories and their
// folders, the list of the current category, the strip of thumbnails drawn by the
// worker, the selection, and adding to and deleting from the folders. The dialog
// paints StripBitmap() and forwards its buttons and mouse here.
class WatermarkLibrary {
public:
    static constexpr std::string_view kDeleteCaption = "Tips";
    static constexpr std::string_view kDeleteQuestion = "Are you sure delete the image watermark?";

    // The categories lie in "Example" inside programFolder. notify is called on the
    // worker's thread when drawn pictures wait; the owner then calls
    // deliverResults() on its own thread.
    explicit WatermarkLibrary(std::string programFolder, StripWorker::Notify notify = {});
    ~WatermarkLibrary();
    WatermarkLibrary(const WatermarkLibrary&) = delete;
    WatermarkLibrary& operator=(const WatermarkLibrary&) = delete;

    // A standard Yes/No question (caption, text); true for Yes. Without one the
    // answer is No.
    std::function<bool(std::string_view caption, std::string_view text)> askYesNo;

    // --- Categories -------------------------------------------------------------------
    int category() const { return m_category; }
    const std::string& CategoryFolder() const { return m_categoryFolder; }
    // A category button: stops the drawing, lists the category's folder ("User" is
    // made with its parents when missing) and starts drawing its strip.
    void chooseCategory(int category);
    // The dialog became the active window: "Protection", first picture selected.
    void activate();
    // Fills the list with every file of the folder, in the order the file system
    // gives, and starts the worker on it.
    void ListCategory(const std::string& folder);

    // --- The list and its strip -------------------------------------------------------
    int count() const { return static_cast<int>(m_entries.size()); }
    const std::string& path(int index) const { return m_entries.at(std::size_t(index)).path; }
    std::vector<std::string> paths() const;
    bool isDrawn(int index) const { return m_entries.at(std::size_t(index)).drawn; }
    // The strip as shown: white, 73 x n + 18 by 73, each drawn picture in its box.
    const FastBitmap& StripBitmap() const { return m_strip; }
    // The strip takes the mouse only while the list has entries.
    bool takesMouse() const { return !m_entries.empty(); }
    // The listing the strip shows; results of any other are dropped.
    std::uint64_t generation() const { return m_generation; }
    // Takes the worker's results into the list and the strip; results of another
    // listing are dropped. True when anything changed.
    bool deliverResults();
    bool DrawingActive() const { return m_worker.DrawingActive(); }
    // Stops the worker and waits for it (closing the dialog).
    void stopDrawing();
    // Waits until the worker has drawn the whole list, then delivers (tests and
    // measurements; the dialog never blocks on it).
    void finishDrawing();

    // --- Selection and the result -----------------------------------------------------
    int SelectedIndex() const { return m_selected; }
    bool hasSelection() const { return m_selected >= 0 && m_selected < count(); }
    // A press at x in the strip with any button but the right one; true when it
    // selected a picture.
    bool pressAt(int x);
    const std::string& ChosenVudizivod() const { return m_chosen; }
    // OK and a double click: the selected picture is the result (none when the list
    // is empty).
    void choose();
    // Cancel and the close button.
    void cancel() { m_chosen.clear(); }

    // --- The user's pictures ----------------------------------------------------------
    // The name an added picture gets in `folder` holding `count` entries: count + 1
    // with at least two digits and the source's extension as written, counted up
    // while a file of that name exists.
    static std::string addedName(const std::string& folder, int count, std::string_view source);
    enum class AddResult { Added, Copied, NotLoaded };
    // KvoButton11 after the open dialog gave a file: switches to "User", shows the
    // picture at the end of the strip, selected, and copies it there. A picture that
    // does not load is neither shown nor copied. Throws Error naming the file when
    // the copy fails (its entry is then taken off the strip again).
    AddResult addPicture(const std::string& source);
    // KvoButton12: asks first, then deletes the selected picture's file, in whatever
    // category is shown, and lists the category again. True when a file was deleted.
    // Throws Error naming the file when it cannot be deleted.
    bool deleteSelected();

private:
    struct Entry {
        std::string path;
        // The worker's index of the entry in the current listing; -1 for an entry the
        // dialog added itself.
        int origin = -1;
        bool drawn = false;
    };

    void showEmpty();
    void removeEntry(std::size_t index);
    void drawCell(std::size_t index, const FastBitmap& thumbnail);
    void resizeStrip();

    std::string m_programFolder;
    int m_category = 0;
    std::string m_categoryFolder;
    std::vector<Entry> m_entries;
    FastBitmap m_strip;
    std::uint64_t m_generation = 0;
    int m_selected = 0;
    std::string m_chosen;
    // Declared last: stopped before the list it feeds goes.
    StripWorker m_worker;
};

} // namespace lumigraf::editor
