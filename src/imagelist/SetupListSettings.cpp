/*
 * Forwards the image list's reads and writes to the settings object; a write that throws Error is
 * only logged, while a failing read reaches the caller.
 */
#include "SetupListSettings.h"

#include "platform/Error.h"

#include <cstdio>

namespace lumigraf::imagelist {

std::string SetupListSettings::value(std::string_view key) const {
    return m_settings.read(key);
}

void SetupListSettings::setValue(std::string_view key, const std::string& value) {
    try {
        m_settings.write(key, value);
    } catch (const Error& error) {
        std::fprintf(stderr, "lumigraf: %s\n", error.what());
    }
}

} // namespace lumigraf::imagelist
