#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumigraf::uninstall {

// The list the installer writes beside the programs: a marker line, then the full path
// of every file and folder to delete, in the order of deletion.
class UninstallList {
public:
    enum class Status { Loaded, Unreadable, WrongMarker };

    static constexpr const char* kFileName = "Uninstall.txt";
    static constexpr const char* kMarker = "Vexo Photo Editor Uninstall";

    // Reads file; lines may end in LF or CR LF. Anything but Loaded leaves no paths.
    Status load(const std::filesystem::path& file);

    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};

} // namespace lumigraf::uninstall
