/*
 * Tests the raw bytes of a layer's settings record against its layout table, without knowing the
 * record's C++ type. The range tests go through fieldRefusal, which answers with an empty string
 * for a good value and a message for a bad one. checkFieldValue throws that message, while
 * recordRefusals walks the whole table and gathers the messages. validateRecord runs the same walk
 * and throws the first one.
 */
#include "LayerValidation.h"

#include "DesignNumber.h"
#include "platform/Error.h"

#include <cmath>
#include <cstring>

namespace lumigraf {

namespace {

// Copied with memcpy because a byte span promises no alignment for an int32. Nothing is
// bounds-checked here: offset + 4 must lie within the record.
std::int32_t int32At(std::span<const std::uint8_t> record, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

double doubleAt(std::span<const std::uint8_t> record, std::size_t offset) {
    double value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

} // namespace

std::string layerName(std::size_t index, const RecordLayout& layout) {
    return "layer " + std::to_string(index) + " (" + layout.name + ")";
}

std::string fieldRefusal(const RecordField& field, double value, const std::string& layer,
                         const std::string& key) {
    // Both bounds are inclusive: with 0..255, 255 passes and 256 is refused. NaN and infinities
    // are refused whatever the bounds.
    if (std::isfinite(value) && value >= field.min && value <= field.max) {
        return {};
    }
    return layer + ": \"" + key + "\" must be " + designNumberText(field.min) + ".." +
           designNumberText(field.max) + ", got " + designNumberText(value);
}

void checkFieldValue(const RecordField& field, double value, const std::string& layer,
                     const std::string& key) {
    if (std::string refusal = fieldRefusal(field, value, layer, key); !refusal.empty()) {
        throw Error(refusal);
    }
}

void checkFlagValue(std::uint8_t value, const std::string& layer, const std::string& key) {
    if (value > 1) {
        throw Error(layer + ": \"" + key + "\" must be true or false, got " +
                    std::to_string(value));
    }
}

std::vector<std::string> recordRefusals(const RecordLayout& layout,
                                        std::span<const std::uint8_t> record,
                                        const std::string& layer) {
    // Must come before the loop, whose reads trust the table's offsets. A record of another length
    // yields this one message and none of its fields is read.
    if (record.size() != layout.size) {
        return {layer + ": the record has " + std::to_string(record.size()) + " bytes, a " +
                layout.name + " record has " + std::to_string(layout.size)};
    }
    std::vector<std::string> refusals;
    // Drops the empty answers, so an empty list means that nothing was refused.
    const auto note = [&refusals](std::string refusal) {
        if (!refusal.empty()) {
            refusals.push_back(std::move(refusal));
        }
    };
    for (const RecordField& field : layout.fields) {
        switch (field.type) {
        case FieldType::Int32:
            note(fieldRefusal(field, int32At(record, field.offset), layer, field.name));
            break;
        case FieldType::Double:
            note(fieldRefusal(field, doubleAt(record, field.offset), layer, field.name));
            break;
        case FieldType::Flag:
            if (record[field.offset] > 1) {
                note(layer + ": \"" + field.name + "\" must be true or false, got " +
                     std::to_string(record[field.offset]));
            }
            break;
        case FieldType::Int32Array:
            for (std::size_t i = 0; i < field.count; ++i) {
                // Element i lies 4 * i bytes past the field's offset: for an array at offset 40,
                // element 3 is read at 52 and reported as name[3].
                note(fieldRefusal(field, int32At(record, field.offset + 4 * i), layer,
                                  std::string(field.name) + "[" + std::to_string(i) + "]"));
            }
            break;
        case FieldType::Char:
        case FieldType::Colour:
            break; // every byte is a character, every 32 bits a colour
        }
    }
    return refusals;
}

void validateRecord(const RecordLayout& layout, std::span<const std::uint8_t> record,
                    const std::string& layer) {
    if (const std::vector<std::string> refusals = recordRefusals(layout, record, layer);
        !refusals.empty()) {
        throw Error(refusals.front());
    }
}

} // namespace lumigraf
