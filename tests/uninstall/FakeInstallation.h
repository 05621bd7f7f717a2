#pragma once

#include "support/TestSupport.h"

#include <filesystem>
#include <string>

namespace lumigraf::test {

// A small installation as the installer lays it out, under a temporary prefix:
// <prefix>/lib/lumigraf with programs, help and a Texture folder, launcher links in
// <prefix>/bin, and the desktop files in <prefix>/share. Beside the prefix, a folder
// "outside" with a file no uninstaller may touch.
class FakeInstallation {
public:
    FakeInstallation();

    std::filesystem::path prefix() const { return m_temp.path() / "prefix"; }
    std::filesystem::path folder() const { return prefix() / "lib" / "lumigraf"; }
    std::filesystem::path outside() const { return m_temp.path() / "outside"; }
    std::filesystem::path victim() const { return outside() / "victim.txt"; }
    std::filesystem::path menuEntry() const;
    std::filesystem::path temp() const { return m_temp.path(); }

    // Writes Uninstall.txt into the folder: the marker, then lines.
    void writeList(const std::vector<std::string>& lines) const;

private:
    TempDir m_temp;
};

void touch(const std::filesystem::path& file, const std::string& text = "x");

} // namespace lumigraf::test
