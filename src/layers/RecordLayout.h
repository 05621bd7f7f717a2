#pragma once

#include "Layer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lumigraf {

// How a record field's bytes are read, and how a design file spells its value.
enum class FieldType {
    Int32,      // an integer within [min, max]
    Flag,       // a byte used as a boolean
    Char,       // a byte holding one character
    Double,     // a finite number within [min, max]
    Colour,     // 32 bits, red in the low byte
    Int32Array, // `count` int32 values
};

struct RecordField {
    const char* name; // the field's name in the record, also its key in a design file
    std::size_t offset;
    FieldType type;
    double min;
    double max;
    std::size_t count = 1;
};

// A run of bytes that no field covers.
struct PaddingRun {
    std::size_t offset;
    std::size_t size;
};

// One layer kind: its name in design files and the layout of its settings record.
struct RecordLayout {
    TLayerKind kind;
    const char* name;
    std::size_t size;
    std::span<const RecordField> fields;
    std::vector<PaddingRun> padding;
};

// Every kind, in kind-code order.
std::span<const RecordLayout> recordLayouts();
// nullptr for a code that is no kind.
const RecordLayout* layoutOfKind(std::int32_t kind);
const RecordLayout* layoutNamed(std::string_view name);

// A new layer of the kind, with a new layer's values.
std::unique_ptr<TLayer> makeLayer(TLayerKind kind);

// The bytes of a layer's settings record. Throws Error when the layer's class does not
// match its kind.
std::span<std::uint8_t> recordBytes(TLayer& layer);
std::span<const std::uint8_t> recordBytes(const TLayer& layer);

} // namespace lumigraf
