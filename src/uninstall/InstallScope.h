#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumigraf::uninstall {

// What an uninstaller may delete: paths inside the installation folder (the folder
// itself included), and the few files the installer puts outside it beside the
// installation prefix (launchers in bin/, the desktop entry, icons, metainfo and the
// manual page). The list file is data anyone could have edited, so every other line is
// refused: the root or home folder, ".." escapes, and symlinks leading out.
class InstallScope {
public:
    // folder is the installation folder, normally <prefix>/lib/lumigraf. The root
    // folder, the home folder and any folder above it are never accepted as one: every
    // line is refused then.
    explicit InstallScope(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return m_folder; }
    bool folderAccepted() const { return m_accepted; }

    // Why line may not be deleted; nothing when it may.
    std::optional<std::string> refusal(const std::string& line) const;

    // Whether line is the desktop menu entry the installer wrote.
    bool isMenuEntry(const std::string& line) const;

private:
    bool insideFolder(const std::filesystem::path& path) const;
    std::optional<std::string> outsideRefusal(const std::filesystem::path& line,
                                              const std::filesystem::path& real) const;

    std::filesystem::path m_folder; // canonical
    std::filesystem::path m_prefix; // canonical; empty when the folder is not <prefix>/lib/lumigraf
    bool m_accepted = false;
};

} // namespace lumigraf::uninstall
