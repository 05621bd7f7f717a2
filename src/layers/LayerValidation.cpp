#include "LayerValidation.h"

#include "DesignNumber.h"
#include "platform/Error.h"

#include <cmath>
#include <cstring>

namespace lumigraf {

namespace {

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

void checkFieldValue(const RecordField& field, double value, const std::string& layer,
                     const std::string& key) {
    if (!std::isfinite(value) || value < field.min || value > field.max) {
        throw Error(layer + ": \"" + key + "\" must be " + designNumberText(field.min) + ".." +
                    designNumberText(field.max) + ", got " + designNumberText(value));
    }
}

void checkFlagValue(std::uint8_t value, const std::string& layer, const std::string& key) {
    if (value > 1) {
        throw Error(layer + ": \"" + key + "\" must be true or false, got " +
                    std::to_string(value));
    }
}

void validateRecord(const RecordLayout& layout, std::span<const std::uint8_t> record,
                    const std::string& layer) {
    if (record.size() != layout.size) {
        throw Error(layer + ": the record has " + std::to_string(record.size()) + " bytes, a " +
                    layout.name + " record has " + std::to_string(layout.size));
    }
    for (const RecordField& field : layout.fields) {
        switch (field.type) {
        case FieldType::Int32:
            checkFieldValue(field, int32At(record, field.offset), layer, field.name);
            break;
        case FieldType::Double:
            checkFieldValue(field, doubleAt(record, field.offset), layer, field.name);
            break;
        case FieldType::Flag:
            checkFlagValue(record[field.offset], layer, field.name);
            break;
        case FieldType::Int32Array:
            for (std::size_t i = 0; i < field.count; ++i) {
                checkFieldValue(field, int32At(record, field.offset + 4 * i), layer,
                                std::string(field.name) + "[" + std::to_string(i) + "]");
            }
            break;
        case FieldType::Char:
        case FieldType::Colour:
            break; // every byte is a character, every 32 bits a colour
        }
    }
}

} // namespace lumigraf
