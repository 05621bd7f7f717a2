/*
 * Reads the whole list first and judges it afterwards: only when the first line is the marker do
 * the lines after it become paths, in file order.
 */
#include "UninstallList.h"

#include <fstream>

namespace lumigraf::uninstall {

UninstallList::Status UninstallList::load(const std::filesystem::path& file) {
    m_paths.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Status::Unreadable;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    // The loop ends at the end of the file and on a read error alike; bad() picks out the error.
    if (in.bad()) {
        return Status::Unreadable;
    }
    if (lines.empty() || lines.front() != kMarker) {
        return Status::WrongMarker;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A blank line names nothing; the list's last line usually ends with a break.
        if (!lines[i].empty()) {
            m_paths.push_back(lines[i]);
        }
    }
    return Status::Loaded;
}

} // namespace lumigraf::uninstall
