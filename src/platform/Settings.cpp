/*
 * Reads and writes the program's settings through IniFile, loading the file afresh for each call.
 * The constructor chooses once, by write permission, between the program folder's file and the
 * user's own. read then tries the chosen file, the program folder's file and the built-in default,
 * in that order, while write changes only the chosen one.
 */
#include "Settings.h"

#include "Error.h"
#include "IniFile.h"
#include "PathText.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace lumigraf {

namespace {

constexpr std::string_view Section = "Setup";
constexpr const char* FileName = "Setup.ini";

// A folder we may write Setup.ini into: the folder itself and, when the file exists
// already, the file too.
bool writable(const std::string& folder) {
    if (::access(folder.c_str(), W_OK) != 0) {
        return false;
    }
    // The folder must already end in "/", which the constructor sees to before calling.
    const std::string file = folder + FileName;
    // A file that does not exist yet counts as writable, since the folder allows creating it.
    return ::access(file.c_str(), F_OK) != 0 || ::access(file.c_str(), W_OK) == 0;
}

} // namespace

std::string setupDefault(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> defaults{{
        {SetupKey::OutputOption, "0"},
        {SetupKey::OutputFormat, "1"},
        {SetupKey::DisplayTextSize, "12"},
        {SetupKey::GifAniOption, "0"},
        {SetupKey::HomePage, LUMIGRAF_HOME_PAGE},
        {SetupKey::SupportEmail, LUMIGRAF_SUPPORT_EMAIL},
    }};
    for (const auto& [name, value] : defaults) {
        if (name == key) {
            return std::string(value);
        }
    }
    return {};
}

Settings::Settings(std::string programFolder) : Settings(std::move(programFolder), userFolder()) {}

Settings::Settings(std::string programFolder, std::string userFolder) {
    programFolder = withSlash(std::move(programFolder));
    m_programFile = programFolder + FileName;
    m_path = writable(programFolder) ? m_programFile : withSlash(std::move(userFolder)) + FileName;
}

std::string Settings::read(std::string_view key) const {
    // A key that is present with an empty value counts as found and hides the later sources.
    if (auto value = IniFile::load(m_path).value(Section, key)) {
        return *value;
    }
    if (m_path != m_programFile) {
        if (auto value = IniFile::load(m_programFile).value(Section, key)) {
            return *value;
        }
    }
    return setupDefault(key);
}

void Settings::write(std::string_view key, std::string_view value) const {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    // The whole file is loaded first so that its other keys and comments survive the save.
    IniFile file = IniFile::load(m_path);
    file.setValue(Section, key, value);
    file.save(m_path);
}

std::string Settings::userFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored, as it would depend on the current directory.
    if (config && config[0] == '/') {
        return withSlash(config) + "lumigraf/";
    }
    const char* home = std::getenv("HOME");
    // Without a usable HOME the password database supplies the folder, and "/" is the last resort,
    // giving "/.config/lumigraf/".
    if (!home || !home[0]) {
        const passwd* user = ::getpwuid(::getuid());
        home = user && user->pw_dir ? user->pw_dir : "/";
    }
    return withSlash(home) + ".config/lumigraf/";
}

} // namespace lumigraf
