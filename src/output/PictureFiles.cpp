#include "PictureFiles.h"

#include "platform/Codec.h"
#include "platform/Error.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace lumigraf {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string upperCased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

} // namespace

bool acceptedPictureName(std::string_view name) {
    return isPictureFileName(name);
}

bool naturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && isDigit(a[ei])) {
                ++ei;
            }
            while (ej < b.size() && isDigit(b[ej])) {
                ++ej;
            }
            // Compare the values without leading zeros: first by length, then digits.
            std::string_view da = a.substr(i, ei - i);
            std::string_view db = b.substr(j, ej - j);
            const auto strip = [](std::string_view d) {
                const std::size_t first = d.find_first_not_of('0');
                return first == std::string_view::npos ? std::string_view() : d.substr(first);
            };
            const std::string_view va = strip(da);
            const std::string_view vb = strip(db);
            if (va.size() != vb.size()) {
                return va.size() < vb.size();
            }
            if (va != vb) {
                return va < vb;
            }
            if (da.size() != db.size()) {
                return da.size() < db.size(); // "01" before "001"
            }
            i = ei;
            j = ej;
            continue;
        }
        const char ca = upper(a[i]);
        const char cb = upper(b[j]);
        if (ca != cb) {
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
        }
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j) {
        return a.size() - i < b.size() - j;
    }
    return a < b;
}

std::vector<std::string> folderPictures(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        throw fileError(folder, "cannot read the folder: " + error.message());
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // Only regular files: reading a FIFO would wait for a writer, and a folder
        // is not entered whatever its name.
        std::error_code statError;
        if (name.empty() || name.front() == '.' || !entry.is_regular_file(statError)) {
            continue;
        }
        if (acceptedPictureName(name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), naturalLess);
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) {
        paths.push_back((fs::path(folder) / name).string());
    }
    return paths;
}

int addPictures(std::vector<std::string>& list, const std::vector<std::string>& paths) {
    std::unordered_set<std::string> present;
    for (const std::string& path : list) {
        present.insert(upperCased(path));
    }
    int added = 0;
    for (const std::string& path : paths) {
        if (present.insert(upperCased(path)).second) {
            list.push_back(path);
            ++added;
        }
    }
    return added;
}

} // namespace lumigraf
