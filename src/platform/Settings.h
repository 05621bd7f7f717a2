#pragma once

#include "AppFolder.h"

#include <string>
#include <string_view>

namespace lumigraf {

// Keys of section "Setup" of Setup.ini.
namespace SetupKey {
inline constexpr std::string_view OpenPicDir = "OpenPicDir";
inline constexpr std::string_view Directory = "Directory";
inline constexpr std::string_view Logo = "logo";
inline constexpr std::string_view OutputDir = "OutputDir";
inline constexpr std::string_view OutputOption = "OutputOption";
inline constexpr std::string_view OutputFormat = "OutputFormat";
inline constexpr std::string_view DisplayTextSize = "DisplayTextSize";
inline constexpr std::string_view GifAniOption = "GifAniOption";
// The maker's addresses: read only, so that a reseller may put its own in Setup.ini.
inline constexpr std::string_view HomePage = "HomePage";
inline constexpr std::string_view SupportEmail = "SupportEmail";
} // namespace SetupKey

// The value a key has when neither Setup.ini nor the key exists; "" for keys
// without one.
std::string setupDefault(std::string_view key);

// Section "Setup" of Setup.ini. Nothing is cached: every read opens the file, so a
// value written by one window is seen by the next reader.
//
// The file lives in the program folder. When that folder is not writable (an
// installed copy) the user's own file ($XDG_CONFIG_HOME/lumigraf/Setup.ini, else
// ~/.config/lumigraf/Setup.ini) is read and written instead; a key missing there is
// still looked up in the program folder's file, which then holds shipped defaults.
class Settings {
public:
    explicit Settings(std::string programFolder = appFolder());
    Settings(std::string programFolder, std::string userFolder);

    std::string read(std::string_view key) const;
    // Throws Error when the file cannot be written; the old file then stays as it was.
    void write(std::string_view key, std::string_view value) const;

    // The file that writes go to.
    const std::string& path() const { return m_path; }

    // "$XDG_CONFIG_HOME/lumigraf/" or "$HOME/.config/lumigraf/".
    static std::string userFolder();

private:
    std::string m_programFile;
    std::string m_path;
};

} // namespace lumigraf
