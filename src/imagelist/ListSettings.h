#pragma once

#include "platform/Settings.h"

#include <string>
#include <string_view>

namespace lumigraf::imagelist {

// The keys of section "Setup" the image list reads and writes.
inline constexpr std::string_view kOpenPicDir = SetupKey::OpenPicDir; // start folder of Add Files
inline constexpr std::string_view kDirectory = SetupKey::Directory;   // start folder of Add Folder

// Section "Setup" of the program's settings file, as the image list sees it, so that
// the program's settings object or a test's plain map can stand behind it.
class ListSettings {
public:
    virtual ~ListSettings() = default;
    // The stored value; empty when the key or the whole file is missing.
    virtual std::string value(std::string_view key) const = 0;
    virtual void setValue(std::string_view key, const std::string& value) = 0;
};

} // namespace lumigraf::imagelist
