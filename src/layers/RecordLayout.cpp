/*
 * Describes the settings record of each layer kind as a table of named, typed and ranged fields,
 * so that other code can walk a record as plain bytes. The constexpr tables hold the fields,
 * layout() works out the padding between them, and recordLayouts() builds the finished layouts
 * once for layoutOfKind and layoutNamed to search. makeLayer turns a kind into an object, and
 * recordBytes gives the bytes that the table offsets apply to. A new kind needs a table, an entry
 * in recordLayouts() and a case in both switches.
 */
#include "RecordLayout.h"

#include "FrameLayer.h"
#include "ImageLayer.h"
#include "SimpleLayers.h"
#include "TextLayer.h"
#include "platform/Error.h"

#include <cstring>
#include <limits>
#include <string>

namespace lumigraf {

namespace {

// A double holds both int32 limits exactly, so a field left at these defaults refuses no int32
// value.
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();

constexpr RecordField integer(const char* name, std::size_t offset, double min = kInt32Min,
                              double max = kInt32Max) {
    return {name, offset, FieldType::Int32, min, max};
}
// The 0 and 1 only describe the range: recordRefusals tests a flag's byte directly and does not
// read them.
constexpr RecordField flag(const char* name, std::size_t offset) {
    return {name, offset, FieldType::Flag, 0, 1};
}
constexpr RecordField number(const char* name, std::size_t offset, double min, double max) {
    return {name, offset, FieldType::Double, min, max};
}
// The upper bound is 2^32 - 1, the largest 32-bit value. recordRefusals does not range-check
// colours.
constexpr RecordField colour(const char* name, std::size_t offset) {
    return {name, offset, FieldType::Colour, 0, 4294967295.0};
}

// Ranges are those the editor's controls allow; LayerValidation holds every record read
// from a file to them, so the engine may rely on them. Fields the editor writes from a
// render (sizes, indexes) take any value of their type, and the engine does not compute
// with them.

// The auto-resize ratios are measured, not typed. A block a hundred times the picture's
// width, or a thousand times taller than wide (a vertical line of text), is beyond any
// design; within these bounds width x ratio x aspect stays far inside 64 bits, and the
// bitmap size check refuses the result long before it could be allocated.
constexpr double kMaxAutoWidthRatio = 100;
// For a picture 10000 pixels wide the largest product is 10000 x 100 x 1000 = 1,000,000,000.
constexpr double kMaxAutoAspect = 1000;

// Expands to two arguments, the member's name as a string and its offset: AT(TTextSettings, Alpha)
// gives "Alpha" and offsetof(TTextSettings, Alpha). The name is also the key in design files, so
// renaming a member changes the key.
#define AT(record, field) #field, offsetof(record, field)

// Row order matters to messages: recordRefusals reports in this order, and validateRecord throws
// the first. Offsets come from the members, so moving a row does not change which bytes it reads.
constexpr RecordField kTextFields[] = {
    integer(AT(TTextSettings, Alpha), 0, 255),
    integer(AT(TTextSettings, Angle), 0, 360),
    flag(AT(TTextSettings, Tile)),
    integer(AT(TTextSettings, TileSpacing), 0, 500),
    number(AT(TTextSettings, CenterX), -0.5, 1.5),
    number(AT(TTextSettings, CenterY), -0.5, 1.5),
    flag(AT(TTextSettings, AutoResize)),
    integer(AT(TTextSettings, TextWidth)),
    integer(AT(TTextSettings, BoxWidth)),
    integer(AT(TTextSettings, BoxHeight)),
    number(AT(TTextSettings, AutoWidthRatio), 0, kMaxAutoWidthRatio),
    number(AT(TTextSettings, AutoAspect), 0, kMaxAutoAspect),
    flag(AT(TTextSettings, Bold)),
    flag(AT(TTextSettings, Italic)),
    flag(AT(TTextSettings, Underline)),
    flag(AT(TTextSettings, Vertical)),
    flag(AT(TTextSettings, AlignLeft)),
    flag(AT(TTextSettings, AlignCenter)),
    flag(AT(TTextSettings, AlignRight)),
    integer(AT(TTextSettings, FontIndex)),
    integer(AT(TTextSettings, FontWidth), 0, 10000),
    integer(AT(TTextSettings, FontHeight), 0, 10000),
    integer(AT(TTextSettings, LineSpacing), 0, 10000),
    colour(AT(TTextSettings, TextColor)),
    flag(AT(TTextSettings, LockRatio)),
    flag(AT(TTextSettings, Shadow)),
    colour(AT(TTextSettings, ShadowColor)),
    integer(AT(TTextSettings, ShadowDistance), -10000, 10000),
    integer(AT(TTextSettings, ShadowSoftening), 0, 256),
    flag(AT(TTextSettings, Background)),
    colour(AT(TTextSettings, BackgroundColor)),
};

// The centre may stray less far than a text's, -0.1..1.1 against -0.5..1.5, so the two tables
// cannot share those rows. The percentages start at 1, which refuses a size of zero.
constexpr RecordField kImageFields[] = {
    flag(AT(TImageSettings, LockAspect)),
    integer(AT(TImageSettings, WidthPercent), 1, 500),
    integer(AT(TImageSettings, HeightPercent), 1, 500),
    integer(AT(TImageSettings, Alpha), 0, 255),
    integer(AT(TImageSettings, Angle), 0, 360),
    flag(AT(TImageSettings, Tile)),
    integer(AT(TImageSettings, TileSpacing), 0, 500),
    number(AT(TImageSettings, CenterX), -0.1, 1.1),
    number(AT(TImageSettings, CenterY), -0.1, 1.1),
    flag(AT(TImageSettings, AutoResize)),
    integer(AT(TImageSettings, ImageWidth)),
    integer(AT(TImageSettings, ImageHeight)),
    number(AT(TImageSettings, AutoWidthRatio), 0, kMaxAutoWidthRatio),
    number(AT(TImageSettings, AutoAspect), 0, kMaxAutoAspect),
};

// The DiamondPoints row is written out because the helpers above make no arrays. Its last number
// is the element count: 10 int32 values cover 40 bytes, and the range applies to each element.
constexpr RecordField kFrameFields[] = {
    flag(AT(TFrameSettings, Texture)),
    flag(AT(TFrameSettings, Pattern)),
    flag(AT(TFrameSettings, OuterLine)),
    integer(AT(TFrameSettings, TextureIndex)),
    integer(AT(TFrameSettings, PatternIndex)),
    colour(AT(TFrameSettings, BackColor)),
    integer(AT(TFrameSettings, Shape), 0, 2),
    integer(AT(TFrameSettings, FrameSize), 0, 1000),
    flag(AT(TFrameSettings, InnerLine)),
    integer(AT(TFrameSettings, InnerLineWidth), 1, 1000),
    colour(AT(TFrameSettings, InnerLineColor)),
    integer(AT(TFrameSettings, TextureAlpha), 0, 255),
    {AT(TFrameSettings, DiamondPoints), FieldType::Int32Array, kInt32Min, kInt32Max, 10},
    integer(AT(TFrameSettings, PatternOffsetX), -10000, 10000),
    integer(AT(TFrameSettings, PatternOffsetY), -10000, 10000),
    colour(AT(TFrameSettings, PatternBackColor)),
    integer(AT(TFrameSettings, PatternOpacity), 0, 100),
    flag(AT(TFrameSettings, HighQuality)),
    flag(AT(TFrameSettings, LowQuality)),
    integer(AT(TFrameSettings, LineWidth), 1, 1000),
    // A negative width draws the rings inward.
    integer(AT(TFrameSettings, FrameWidth), -1000, 1000),
    colour(AT(TFrameSettings, LineColor1)),
    colour(AT(TFrameSettings, LineColor2)),
    colour(AT(TFrameSettings, LineColor3)),
    integer(AT(TFrameSettings, LoadedPattern)),
    integer(AT(TFrameSettings, RequestedPattern)),
};

// Each edge is checked alone, not against its opposite: a left of 80 with a right of 20 passes
// here, and the crop layer takes the absolute difference as the width.
constexpr RecordField kCropFields[] = {
    flag(AT(TCropSettings, PixelMode)),
    flag(AT(TCropSettings, PercentMode)),
    flag(AT(TCropSettings, ConstrainProportion)),
    number(AT(TCropSettings, LeftPercent), 0, 100),
    number(AT(TCropSettings, TopPercent), 0, 100),
    number(AT(TCropSettings, RightPercent), 0, 100),
    number(AT(TCropSettings, BottomPercent), 0, 100),
    integer(AT(TCropSettings, LeftPixel), 0, 10000),
    integer(AT(TCropSettings, TopPixel), 0, 10000),
    integer(AT(TCropSettings, RightPixel), 0, 10000),
    integer(AT(TCropSettings, BottomPixel), 0, 10000),
};

// -1 marks percentage mode; the size boxes stop at 8888 x 6666.
constexpr RecordField kResizeFields[] = {
    integer(AT(TResizeSettings, NewWidth), -1, kMaxResizeWidth),
    integer(AT(TResizeSettings, NewHeight), -1, kMaxResizeHeight),
    flag(AT(TResizeSettings, ConstrainProportion)),
    integer(AT(TResizeSettings, Filter), 0, 2),
};

// StartLetter is written out because no helper makes a Char field. It covers one byte, and
// recordRefusals accepts any value in it.
constexpr RecordField kRenameFields[] = {
    flag(AT(TRenameSettings, DigitSerial)),
    flag(AT(TRenameSettings, AlphaSerial)),
    integer(AT(TRenameSettings, StartNumber)),
    {AT(TRenameSettings, StartLetter), FieldType::Char, 0, 255},
    integer(AT(TRenameSettings, Step), 0, 10000),
    integer(AT(TRenameSettings, CaseMode), 0, 6),
};

#undef AT

// The bytes a field covers in the record, which layout() needs to find the padding. Int32 and
// Colour share the default of 4; a new type of another size needs its own case, or the padding
// runs come out wrong.
std::size_t fieldSize(const RecordField& field) {
    switch (field.type) {
    case FieldType::Flag:
    case FieldType::Char:
        return 1;
    case FieldType::Double:
        return 8;
    case FieldType::Int32Array:
        return 4 * field.count;
    default:
        return 4;
    }
}

// Padding is what the fields leave uncovered, so a field missing from a table shows
// up as padding (the tests compare these runs with the records' padding members).
RecordLayout layout(TLayerKind kind, const char* name, std::size_t size,
                    std::span<const RecordField> fields) {
    // One mark per byte of the record. Marks are set without a bounds check, so each field must
    // end within size; offsetof and sizeof of the same record type ensure that when the field type
    // matches the member.
    std::vector<bool> covered(size, false);
    for (const RecordField& field : fields) {
        for (std::size_t i = 0; i < fieldSize(field); ++i) {
            covered[field.offset + i] = true;
        }
    }
    std::vector<PaddingRun> padding;
    for (std::size_t i = 0; i < size; ++i) {
        if (covered[i]) {
            continue;
        }
        // A byte that directly follows the last run lengthens it, any other starts a new one. With
        // bytes 5, 6, 7 and 12 uncovered, the run {5, 1} grows to {5, 3}; 5 + 3 is 8, not 12, so
        // {12, 1} is added.
        if (!padding.empty() && padding.back().offset + padding.back().size == i) {
            ++padding.back().size;
        } else {
            padding.push_back({i, 1});
        }
    }
    // The layout only borrows the fields through a span, so the table must outlive it. The
    // constexpr tables at namespace scope do.
    return {kind, name, size, fields, std::move(padding)};
}

// The span looks into the record itself, padding included. Writing through it changes the layer's
// settings, and it must not be used after the layer is gone.
template <typename Record> std::span<std::uint8_t> bytesOf(Record& record) {
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof record};
}

// Kind is a plain value that need not agree with the object's class. The checked cast turns a
// mismatch into an Error, where a static cast would read some other object's bytes as settings.
template <typename Layer> Layer& as(TLayer& layer) {
    Layer* typed = dynamic_cast<Layer*>(&layer);
    if (!typed) {
        throw Error("a layer of kind " + std::to_string(layer.Kind) +
                    " is not of that kind's class");
    }
    return *typed;
}

} // namespace

std::span<const RecordLayout> recordLayouts() {
    // Built on the first call and kept until the program ends, so pointers and spans into it stay
    // valid. The entries must stay in kind-code order, because layoutOfKind uses the code as an
    // index.
    static const RecordLayout layouts[] = {
        layout(lkText, "text", sizeof(TTextSettings), kTextFields),
        layout(lkImage, "image", sizeof(TImageSettings), kImageFields),
        layout(lkFrame, "frame", sizeof(TFrameSettings), kFrameFields),
        layout(lkCrop, "crop", sizeof(TCropSettings), kCropFields),
        layout(lkResize, "resize", sizeof(TResizeSettings), kResizeFields),
        layout(lkRename, "rename", sizeof(TRenameSettings), kRenameFields),
    };
    return layouts;
}

const RecordLayout* layoutOfKind(std::int32_t kind) {
    const auto layouts = recordLayouts();
    // Six layouts make 0 to 5 the valid codes; -1 and 6 both give nullptr.
    if (kind < 0 || static_cast<std::size_t>(kind) >= layouts.size()) {
        return nullptr;
    }
    return &layouts[static_cast<std::size_t>(kind)];
}

// The match is exact and case-sensitive: "text" is found, "Text" gives nullptr.
const RecordLayout* layoutNamed(std::string_view name) {
    for (const RecordLayout& layout : recordLayouts()) {
        if (name == layout.name) {
            return &layout;
        }
    }
    return nullptr;
}

std::unique_ptr<TLayer> makeLayer(TLayerKind kind) {
    switch (kind) {
    case lkText:
        return std::make_unique<TTextLayer>();
    case lkImage:
        return std::make_unique<TImageLayer>();
    case lkFrame:
        return std::make_unique<TFrameLayer>();
    case lkCrop:
        return std::make_unique<TCropLayer>();
    case lkResize:
        return std::make_unique<TResizeLayer>();
    case lkRename:
        return std::make_unique<TNameLayer>();
    }
    // Reached when the value matches no case, such as an integer cast to TLayerKind without a
    // check.
    throw Error("unknown layer kind " + std::to_string(kind));
}

// Picks the class by Kind, then lets as<> confirm it before the settings are touched. The length
// is the record's sizeof, the same number its layout holds as size.
std::span<std::uint8_t> recordBytes(TLayer& layer) {
    switch (layer.Kind) {
    case lkText:
        return bytesOf(as<TTextLayer>(layer).Settings);
    case lkImage:
        return bytesOf(as<TImageLayer>(layer).Settings);
    case lkFrame:
        return bytesOf(as<TFrameLayer>(layer).Settings);
    case lkCrop:
        return bytesOf(as<TCropLayer>(layer).Settings);
    case lkResize:
        return bytesOf(as<TResizeLayer>(layer).Settings);
    case lkRename:
        return bytesOf(as<TNameLayer>(layer).Settings);
    }
    throw Error("unknown layer kind " + std::to_string(layer.Kind));
}

// Shares the switch above instead of repeating it. The cast is harmless because nothing is written
// here and the caller gets a span of const bytes.
std::span<const std::uint8_t> recordBytes(const TLayer& layer) {
    return recordBytes(const_cast<TLayer&>(layer));
}

} // namespace lumigraf
