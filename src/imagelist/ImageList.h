#pragma once

#include "ListSettings.h"
#include "PictureSummary.h"
#include "ProgressSink.h"
#include "Thumbnail.h"
#include "platform/FastBitmap.h"
#include "platform/Picture.h"
#include "platform/exif/Exif.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace lumigraf::imagelist {

// One picture of the list.
struct ImageEntry {
    std::string name; // file name with extension
    std::string type; // extension upper-cased without the dot, "JPG"
    std::string size; // "4000 x 3000"
    // Full path as delivered. Each file is in the list once, however it was named
    // (fileIdentity); paths that differ only in letter case are different files on
    // the disks this program runs on.
    std::string path;
    std::string identity; // fileIdentity(path) when it was added
    std::string date;     // "yyyy-mm-dd hh:mm:ss", from the EXIF record when added
    FastBitmap thumbnail; // 66 x 50
    TMyExif exif;
};

// Why an add left a file out.
enum class SkipReason { NotAPicture, Unreadable, AlreadyListed };

struct SkippedFile {
    std::string name; // the file name, without its folder
    SkipReason reason;
    friend bool operator==(const SkippedFile&, const SkippedFile&) = default;
};

// What an add left for the window to do.
struct AddResult {
    int added = 0;
    // The list was empty of selection and now shows its first entry: load the preview.
    bool selectionStarted = false;
    // Files the add left out, in the order they were offered. Add Folder does not
    // count the folder's other files (documents, sidecars) as left out.
    std::vector<SkippedFile> skipped;
};

// The notice after an add that left files out: how many, the first few names with
// the reason, lines separated by "\r"; empty when nothing was left out.
std::string skippedNotice(const std::vector<SkippedFile>& skipped);

enum class SortKey { Name, Type, Size, Date };

// The ordered list of source pictures every later step works on, with the selection
// whose last element is the current picture. Everything runs on the caller's thread
// except the decoding of long adds, which runs ahead on worker threads.
class ImageList {
public:
    // appFolder is the program folder ending in "/"; Add Files falls back to it.
    ImageList(ListSettings& settings, std::string appFolder,
              PictureSummariser summarise = summarisePicture);

    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    const ImageEntry& entry(int index) const {
        return m_entries.at(static_cast<std::size_t>(index));
    }
    const std::string& file_list_name(int index) const { return entry(index).name; }
    const std::string& file_list_type(int index) const { return entry(index).type; }
    const std::string& file_list_size(int index) const { return entry(index).size; }
    const std::string& file_list_path(int index) const { return entry(index).path; }
    const std::string& file_list_date(int index) const { return entry(index).date; }
    const FastBitmap& Thumbnails(int index) const { return entry(index).thumbnail; }
    const TMyExif& ExifRecords(int index) const { return entry(index).exif; }
    // Index of the entry with exactly this path; -1 when none.
    int indexOfPath(const std::string& path) const;

    // --- Selection ----------------------------------------------------------------
    // Selected indices in the order they were selected, without duplicates; the last
    // is the current picture. It may be empty while entries exist.
    const std::vector<int>& Selection() const { return m_selection; }
    int currentPicture() const { return m_selection.empty() ? -1 : m_selection.back(); }
    bool isSelected(int index) const;
    void clearSelection() { m_selection.clear(); }
    // Appends index unless it is selected already or is no entry.
    void select(int index);
    void deselect(int index);
    // Replaces the selection (duplicates and indices that are no entry are dropped).
    void setSelection(const std::vector<int>& indices);
    void SelectAll();
    // The entry of the last plain or Ctrl click, where a Shift click extends from.
    int SelectionAnchor() const { return m_selectionAnchor; }
    void setSelectionAnchor(int index) { m_selectionAnchor = index; }

    // --- Adding -------------------------------------------------------------------
    // Loads loadPath and appends an entry named name for path, with the given light
    // outline; false (nothing appended) when the picture cannot be loaded.
    bool AddEntry(const std::string& loadPath, const std::string& name, const std::string& path,
                  Rgb lightOutline = kLightOutline);
    // The folder Add Files opens at: "OpenPicDir" when it exists, else the program's
    // "MyPhoto" folder when it exists, else the program folder.
    std::string addFilesStartFolder() const;
    // Adds the picked files in order, skipping duplicates, foreign extensions and
    // files that do not load; remembers the first file's folder as "OpenPicDir".
    AddResult AddFiles(const std::vector<std::string>& picked, ProgressSink& progress);
    // The folder Add Folder starts at ("Directory").
    std::string addFolderStartFolder() const;
    // Adds the pictures directly inside folder (not its sub-folders) in name order;
    // remembers the folder as "Directory".
    AddResult AddFolder(const std::string& folder, ProgressSink& progress);
    // One path handed over by a second start or the command line: added when its
    // extension is accepted, it is a file and is not listed yet.
    AddResult AddHandedOver(const std::string& path);

    // --- Removing, sorting, refreshing --------------------------------------------
    // Removes the selected entries; the entry at the old current index (or the last
    // one) becomes the only selected. False when nothing was selected.
    bool RemoveSelected();
    void ClearList();
    // Each sorts by its key in the direction opposite to that key's last sort
    // (ascending first); the same pictures stay selected, current and anchor, on their
    // new rows. False when fewer than two entries.
    bool SortByName() { return sort(SortKey::Name); }
    bool SortByType() { return sort(SortKey::Type); }
    bool SortBySize() { return sort(SortKey::Size); }
    bool SortByDate() { return sort(SortKey::Date); }
    // Whether the last sort by the key was ascending; all false at start.
    bool NameAscending() const { return m_ascending[0]; }
    bool TypeAscending() const { return m_ascending[1]; }
    bool SizeAscending() const { return m_ascending[2]; }
    bool DateAscending() const { return m_ascending[3]; }
    // Re-reads every selected entry: size text, thumbnail and EXIF record. An entry
    // whose file no longer loads keeps what it had; the date column stays.
    void RefreshSelected(ProgressSink& progress);

private:
    bool sort(SortKey key);
    void append(const std::string& name, const std::string& path, PictureSummary summary,
                Rgb lightOutline);
    AddResult finishAdd(int added);
    void sortEntries(SortKey key, bool ascending);

    ListSettings& m_settings;
    std::string m_appFolder;
    PictureSummariser m_summarise;
    std::vector<ImageEntry> m_entries;
    std::unordered_set<std::string> m_paths; // the entries' identities
    std::vector<int> m_selection;
    int m_selectionAnchor = 0;
    bool m_ascending[4] = {false, false, false, false};
};

} // namespace lumigraf::imagelist
