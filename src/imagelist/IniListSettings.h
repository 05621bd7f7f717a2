#pragma once

#include "ListSettings.h"

#include <string>

namespace lumigraf::imagelist {

// Section "Setup" of an INI file (Setup.ini in the program folder). Every call opens
// the file anew, so a value written elsewhere in between is seen; a missing file reads
// as empty and the first write creates it.
class IniListSettings : public ListSettings {
public:
    explicit IniListSettings(std::string iniPath);

    std::string value(std::string_view key) const override;
    void setValue(std::string_view key, const std::string& value) override;

private:
    std::string m_path;
};

} // namespace lumigraf::imagelist
