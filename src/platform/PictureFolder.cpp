/*
 * Lists a folder's visible regular files in natural order. folderFileNames collects the names and
 * sorts them with naturalLess, which compares case-folded copies through compareByValue and turns
 * to leading zeros and then raw bytes only to break ties.
 */
#include "PictureFolder.h"

#include "Error.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lumigraf {

namespace {

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// UTF-32 gives one element per code point, so the comparison never looks at half a character.
std::u32string folded(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .toCaseFolded()
        .toStdU32String();
}

// Compares two names by their characters and the values of their digit runs;
// `zeros` gets the first difference in leading zeros (negative: a has fewer).
int compareByValue(const std::u32string& a, const std::u32string& b, int& zeros) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (!isDigit(a[i]) || !isDigit(b[j])) {
            if (a[i] != b[j]) {
                return a[i] < b[j] ? -1 : 1;
            }
            ++i;
            ++j;
            continue;
        }
        const std::size_t startA = i;
        const std::size_t startB = j;
        // Skips leading zeros but leaves the last digit of the run, so "000" still compares as
        // "0".
        while (i + 1 < a.size() && a[i] == U'0' && isDigit(a[i + 1])) {
            ++i;
        }
        while (j + 1 < b.size() && b[j] == U'0' && isDigit(b[j + 1])) {
            ++j;
        }
        // Only noted here, because a later difference outranks it: "img1b" comes after "img01a"
        // despite having fewer zeros.
        if (zeros == 0 && i - startA != j - startB) {
            zeros = i - startA < j - startB ? -1 : 1;
        }
        std::size_t endA = i;
        std::size_t endB = j;
        while (endA < a.size() && isDigit(a[endA])) {
            ++endA;
        }
        while (endB < b.size() && isDigit(b[endB])) {
            ++endB;
        }
        // Without leading zeros the longer run is the larger number, as 10 against 9. Nothing is
        // converted to an integer, so a run of any length cannot overflow.
        if (endA - i != endB - j) {
            return endA - i < endB - j ? -1 : 1;
        }
        // For runs of equal length, character order is also numeric order.
        const int c = a.compare(i, endA - i, b, j, endB - j);
        if (c != 0) {
            return c < 0 ? -1 : 1;
        }
        i = endA;
        j = endB;
    }
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1; // a prefix of the other comes first
    }
    return 0;
}

} // namespace

bool naturalLess(std::string_view a, std::string_view b) {
    int zeros = 0;
    const int byValue = compareByValue(folded(a), folded(b), zeros);
    if (byValue != 0) {
        return byValue < 0;
    }
    if (zeros != 0) {
        return zeros < 0;
    }
    // Names such as "IMG1" and "img1" are equal up to here; their bytes put "IMG1" first.
    return a < b;
}

std::vector<std::string> folderFileNames(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        throw fileError(folder, "cannot read the folder: " + error.message());
    }
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            throw fileError(folder, "cannot read the folder: " + error.message());
        }
        std::string name = it->path().filename().string();
        // Only regular files: reading a FIFO would wait for a writer, and a folder
        // is not entered whatever its name.
        std::error_code kindError;
        // With an error code the kind test returns false instead of throwing, so an entry whose
        // kind cannot be determined is left out. Links are followed, so a link to a regular file
        // is listed.
        if (name.empty() || name.front() == '.' || !it->is_regular_file(kindError)) {
            continue;
        }
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
    return names;
}

} // namespace lumigraf
