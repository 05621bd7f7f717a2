#pragma once

#include "ListSettings.h"
#include "platform/Settings.h"

#include <string>

namespace lumigraf::imagelist {

// The image list's keys in the program's Setup.ini, read and written through the
// one settings class, so that the list sees what the other windows wrote.
class SetupListSettings : public ListSettings {
public:
    explicit SetupListSettings(Settings settings) : m_settings(std::move(settings)) {}

    std::string value(std::string_view key) const override;
    // A start folder that cannot be remembered (Setup.ini not writable) is not worth
    // stopping a command for: the failure is reported on stderr and the command goes on.
    void setValue(std::string_view key, const std::string& value) override;

private:
    Settings m_settings;
};

} // namespace lumigraf::imagelist
