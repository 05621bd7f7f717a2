#include "ImageList.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace lumigraf::imagelist {

namespace {

// The pixel count of a size text "W x H"; a part that is not a number counts as 0.
std::int64_t pixelCount(const std::string& size) {
    const std::size_t cross = size.find(" x ");
    if (cross == std::string::npos) {
        return 0;
    }
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::from_chars(size.data(), size.data() + cross, width);
    std::from_chars(size.data() + cross + 3, size.data() + size.size(), height);
    return width * height;
}

// The quicksort the list has always used: the middle key as pivot, the two indices
// moving towards each other, every swap of keys applied to the entries too. Its order
// of equal keys is part of what the user sees, so no other sort may stand in. The
// smaller side is recursed into and the larger one looped over, which bounds the
// depth without changing a single swap.
template <typename Key, typename SwapEntries>
void quicksort(std::vector<Key>& keys, int left, int right, bool ascending,
               const SwapEntries& swapEntries) {
    while (left < right) {
        const Key pivot = keys[static_cast<std::size_t>((left + right) / 2)];
        int i = left;
        int j = right;
        auto key = [&](int k) -> const Key& { return keys[static_cast<std::size_t>(k)]; };
        do {
            if (ascending) {
                while (key(i) < pivot) {
                    ++i;
                }
                while (pivot < key(j)) {
                    --j;
                }
            } else {
                while (pivot < key(i)) {
                    ++i;
                }
                while (key(j) < pivot) {
                    --j;
                }
            }
            if (i <= j) {
                std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
                swapEntries(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - left < right - i) {
            if (left < j) {
                quicksort(keys, left, j, ascending, swapEntries);
            }
            left = i;
        } else {
            if (i < right) {
                quicksort(keys, i, right, ascending, swapEntries);
            }
            right = j;
        }
    }
}

} // namespace

bool ImageList::sort(SortKey key) {
    if (EntryCount() < 2) {
        return false;
    }
    bool& ascending = m_ascending[static_cast<int>(key)];
    ascending = !ascending;
    // The selection follows its pictures to their new rows, so the highlight and the
    // preview stay on what the user picked.
    std::vector<std::string> selectedPaths;
    for (const int index : m_selection) {
        selectedPaths.push_back(m_entries[static_cast<std::size_t>(index)].path);
    }
    const bool anchored = m_selectionAnchor >= 0 && m_selectionAnchor < EntryCount();
    const std::string anchorPath =
        anchored ? m_entries[static_cast<std::size_t>(m_selectionAnchor)].path : std::string();

    sortEntries(key, ascending);

    m_selection.clear();
    for (const std::string& path : selectedPaths) {
        m_selection.push_back(indexOfPath(path));
    }
    if (anchored) {
        m_selectionAnchor = indexOfPath(anchorPath);
    }
    return true;
}

void ImageList::sortEntries(SortKey key, bool ascending) {
    const auto swapEntries = [this](int i, int j) {
        std::swap(m_entries[static_cast<std::size_t>(i)], m_entries[static_cast<std::size_t>(j)]);
    };
    const int last = EntryCount() - 1;
    if (key == SortKey::Size) {
        std::vector<std::int64_t> keys;
        for (const ImageEntry& entry : m_entries) {
            keys.push_back(pixelCount(entry.size));
        }
        quicksort(keys, 0, last, ascending, swapEntries);
        return;
    }
    // Texts compare by their bytes, as unsigned values: case-sensitive, and the fixed
    // date form makes that chronological.
    std::vector<std::string> keys;
    for (const ImageEntry& entry : m_entries) {
        keys.push_back(key == SortKey::Name   ? entry.name
                       : key == SortKey::Type ? entry.type
                                              : entry.date);
    }
    quicksort(keys, 0, last, ascending, swapEntries);
}

} // namespace lumigraf::imagelist
