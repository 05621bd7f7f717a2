#pragma once

#include "RecordLayout.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumigraf {

// The one check every layer record passes, whichever file it comes from: each field
// within its range of the layout table, flags 0 or 1, numbers finite. Templates and
// designs therefore accept exactly the same records, and the engine can rely on
// these ranges. `layer` names the layer in messages ("layer 2 (image)").

// "layer 2 (image)"
std::string layerName(std::size_t index, const RecordLayout& layout);

// Throws Error "<layer>: "<key>" must be <min>..<max>, got <value>" when value is not
// finite or outside the field's range. `key` is the field's name, or an element of it.
void checkFieldValue(const RecordField& field, double value, const std::string& layer,
                     const std::string& key);
// Throws Error "<layer>: "<key>" must be true or false, got <value>" for any byte but 0 or 1.
void checkFlagValue(std::uint8_t value, const std::string& layer, const std::string& key);

// Every field of the record, in the layout's order; the first refusal is thrown.
void validateRecord(const RecordLayout& layout, std::span<const std::uint8_t> record,
                    const std::string& layer);
// The same check, every refusal in the layout's order; empty for a sound record.
std::vector<std::string> recordRefusals(const RecordLayout& layout,
                                        std::span<const std::uint8_t> record,
                                        const std::string& layer);

} // namespace lumigraf
