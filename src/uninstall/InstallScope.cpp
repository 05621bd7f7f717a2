/*
 * Decides whether a line of the uninstall list may be deleted, and deletes nothing itself. The
 * constructor resolves the installation folder and settles m_accepted and m_prefix, on which the
 * later answers rest. refusal() checks the line's form, resolves its parent folder and judges
 * paths inside the folder itself; the others go to outsideRefusal(), which knows a fixed set of
 * places under the prefix. The file system is asked anew on each call, so an answer holds for that
 * moment.
 */
#include "InstallScope.h"

#include "InstallNames.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace lumigraf::uninstall {

namespace fs = std::filesystem;

namespace {

// Resolves links in the part of the path that exists, so a missing last name is no error. A
// failure gives an empty path, which within() counts as lying nowhere.
fs::path realPath(const fs::path& path) {
    std::error_code error;
    fs::path real = fs::weakly_canonical(path, error);
    return error ? fs::path() : real;
}

// An empty HOME counts as unset, and the user database is asked instead. An empty result means
// that no home is known.
fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return realPath(home);
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return realPath(entry->pw_dir);
    }
    return {};
}

// Whether path is base or lies below it; both canonical.
bool within(const fs::path& path, const fs::path& base) {
    if (base.empty() || path.empty()) {
        return false;
    }
    // Compares whole names, not text: /opt/app2 is not within /opt/app. The end test must come
    // before *p, as path may be the shorter one.
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (p == path.end() || *p != *b) {
            return false;
        }
    }
    return true;
}

bool isSymlink(const fs::path& path) {
    std::error_code error;
    // symlink_status looks at the last name itself, not at its target.
    return fs::is_symlink(fs::symlink_status(path, error));
}

bool present(const fs::path& path) {
    std::error_code error;
    // A link whose target is gone still counts as present.
    return fs::exists(fs::symlink_status(path, error));
}

} // namespace

InstallScope::InstallScope(const fs::path& folder) : m_folder(realPath(folder)) {
    const fs::path home = homeFolder();
    // The question is whether home lies within the folder, not the reverse. With home /home/user,
    // both /home/user and /home are refused, while /home/user/.local/lib/lumigraf is accepted.
    m_accepted = !m_folder.empty() && m_folder != m_folder.root_path() &&
                 !(!home.empty() && within(home, m_folder));
    if (m_accepted && m_folder.filename() == kProgramFolder &&
        m_folder.parent_path().filename() == kLibFolder) {
        // /usr/local/lib/lumigraf gives /usr/local. In any other layout the prefix stays empty,
        // and nothing outside the folder may be deleted.
        m_prefix = m_folder.parent_path().parent_path();
    }
}

bool InstallScope::insideFolder(const fs::path& path) const {
    return within(path, m_folder);
}

std::optional<std::string> InstallScope::refusal(const std::string& line) const {
    if (!m_accepted) {
        return "the installation folder " + m_folder.string() + " is not one to delete from";
    }
    const fs::path path(line);
    if (!path.is_absolute()) {
        return "not a full path";
    }
    // Looks at the line as written, because resolving it would make the dots disappear.
    for (const fs::path& part : path.relative_path()) {
        if (part == "." || part == "..") {
            return "names a folder by \".\" or \"..\"";
        }
    }
    if (path.filename().empty()) {
        return "ends with \"/\"";
    }
    // The folders above the last name are followed where they are links; the last name
    // is what gets deleted, and a link there is deleted as a link.
    const fs::path parent = realPath(path.parent_path());
    if (parent.empty()) {
        return "its folder cannot be resolved";
    }
    const fs::path real = parent / path.filename();
    // Must come before the parent test: the installation folder's own parent lies outside it.
    if (real == m_folder) {
        return isSymlink(path) ? std::optional<std::string>("is a link") : std::nullopt;
    }
    if (!insideFolder(parent)) {
        return outsideRefusal(path, real);
    }
    // Links that stay inside are accepted. A target that cannot be resolved counts as outside.
    if (isSymlink(path) && !insideFolder(realPath(path))) {
        return "is a link leading out of the installation folder";
    }
    return std::nullopt;
}

std::optional<std::string> InstallScope::outsideRefusal(const fs::path& line,
                                                        const fs::path& real) const {
    const std::string outside = "lies outside the installation folder " + m_folder.string();
    if (m_prefix.empty()) {
        return outside;
    }
    for (const char* launcher : kLaunchers) {
        if (real == m_prefix / "bin" / launcher) {
            // Only the installer's own link: a program of that name the user put there
            // stays.
            if (present(line) && !(isSymlink(line) && insideFolder(realPath(line)))) {
                return "is not a link into the installation folder";
            }
            // Also reached when the launcher is already gone, so a missing one is not reported as
            // refused.
            return std::nullopt;
        }
    }
    if (isMenuEntry(real.string())) {
        return std::nullopt;
    }
    const fs::path share = m_prefix / "share";
    const std::string id = kAppId;
    for (const int size : kIconSizes) {
        // Size 48 allows just icons/hicolor/48x48/apps/io.github.lumigraf.Lumigraf.png under
        // share.
        const std::string dimension = std::to_string(size) + "x" + std::to_string(size);
        if (real == share / "icons" / "hicolor" / dimension / "apps" / (id + ".png")) {
            return std::nullopt;
        }
    }
    if (real == share / "metainfo" / (id + ".metainfo.xml")) {
        return std::nullopt;
    }
    for (const char* page : kManualPages) {
        if (real == share / "man" / "man1" / page) {
            return std::nullopt;
        }
    }
    // The places above match by full path only, so other files in these shared folders are
    // refused.
    return outside;
}

bool InstallScope::isMenuEntry(const std::string& line) const {
    if (m_prefix.empty()) {
        return false;
    }
    const fs::path path(line);
    // Only the parent is resolved; the last name is kept, so a link at the entry's place is
    // compared by its own path.
    const fs::path real = realPath(path.parent_path()) / path.filename();
    return real == m_prefix / "share" / "applications" / (std::string(kAppId) + ".desktop");
}

} // namespace lumigraf::uninstall
