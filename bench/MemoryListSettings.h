#pragma once

#include "imagelist/ListSettings.h"

#include <map>
#include <string>
#include <string_view>

namespace lumigraf::bench {

// The image list's settings as a plain map: nothing is read from or written to disk.
class MemoryListSettings : public imagelist::ListSettings {
public:
    std::string value(std::string_view key) const override {
        const auto it = m_values.find(std::string(key));
        return it == m_values.end() ? std::string() : it->second;
    }
    void setValue(std::string_view key, const std::string& value) override {
        m_values[std::string(key)] = value;
    }

private:
    std::map<std::string, std::string> m_values;
};

} // namespace lumigraf::bench
