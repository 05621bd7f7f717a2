/*
 * Writes a layer stack as indented JSON in the form parseDesignJson accepts. Each layer is matched
 * to its record layout by kind; its strings come from the concrete class, while its fields and
 * padding are decoded from the raw settings bytes at the layout's offsets. Values are turned into
 * finished JSON text first and then joined under their keys. Optional parts are left out when they
 * hold nothing to say, so the reader keeps a new layer's value for them.
 */
#include "DesignJson.h"
#include "DesignNumber.h"
#include "FrameLayer.h"
#include "ImageLayer.h"
#include "RecordLayout.h"
#include "SimpleLayers.h"
#include "TextLayer.h"
#include "platform/Error.h"
#include "platform/JsonText.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lumigraf {

namespace {

std::string quoted(const std::string& raw) {
    return jsonString(raw);
}

// Non-finite numbers have no JSON form: they are written as strings, which the reader
// refuses by name rather than letting them pass unseen.
std::string numberJson(double value) {
    const std::string text = designNumberText(value);
    return std::isfinite(value) ? text : quoted(text);
}

// The inverse of the reader's colour: red is taken from the low byte, so 0x0080FF becomes
// "#FF8000". Above 0xFFFFFF the high byte is in use and six digits would lose it, so the plain
// integer is written.
std::string colourJson(std::uint32_t value) {
    if (value > 0xFFFFFF) {
        return std::to_string(value);
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\"#%02X%02X%02X\"", value & 0xFF, value >> 8 & 0xFF,
                  value >> 16 & 0xFF);
    return buffer;
}

// Each type is written in the form LayerReader::field takes for it; a change to one side needs the
// same change on the other. The bytes are copied out with memcpy, so the record needs no
// particular alignment.
std::string fieldJson(const RecordField& field, std::span<const std::uint8_t> record) {
    const std::uint8_t* at = record.data() + field.offset;
    const auto int32At = [](const std::uint8_t* where) {
        std::int32_t v;
        std::memcpy(&v, where, 4);
        return v;
    };
    switch (field.type) {
    case FieldType::Int32:
        return std::to_string(int32At(at));
    case FieldType::Flag:
        // A byte other than 0 or 1 keeps its number, so it shows up in the design instead of
        // passing for true.
        return *at == 0 ? "false" : *at == 1 ? "true" : std::to_string(*at);
    case FieldType::Char:
        // Printable ASCII is written as a string, the rest as a number: 65 gives "A", 10 gives 10.
        // Bytes from 128 up must be numbers, as they aren't valid UTF-8 alone.
        return *at >= 0x20 && *at < 0x7F ? quoted(std::string(1, static_cast<char>(*at)))
                                         : std::to_string(*at);
    case FieldType::Double: {
        double v;
        std::memcpy(&v, at, sizeof v);
        return numberJson(v);
    }
    case FieldType::Colour:
        return colourJson(static_cast<std::uint32_t>(int32At(at)));
    case FieldType::Int32Array: {
        std::string out = "[";
        for (std::size_t i = 0; i < field.count; ++i) {
            out += (i ? ", " : "") + std::to_string(int32At(at + 4 * i));
        }
        return out + "]";
    }
    }
    return "null";
}

std::string paddingJson(const RecordLayout& layout, std::span<const std::uint8_t> record) {
    std::string out;
    for (const PaddingRun& run : layout.padding) {
        const auto bytes = record.subspan(run.offset, run.size);
        // A run of zeros is skipped. A three-byte run at offset 9 holding 0, 7, 0 gives {"9": [0,
        // 7, 0]}, zeros included, because the reader wants the full run.
        if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
            continue;
        }
        out += (out.empty() ? "{" : ", ") + quoted(std::to_string(run.offset)) + ": [";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            out += (i ? ", " : "") + std::to_string(bytes[i]);
        }
        out += "]";
    }
    // An empty result, not "{}", tells layerJson to leave the key out.
    return out.empty() ? out : out + "}";
}

// Collects the members of one layer object in call order. The value passed to add must already be
// JSON text; only the key is quoted here. Empty text marks the first member, which takes no comma.
class ObjectWriter {
public:
    void add(const std::string& key, const std::string& json) {
        m_text += (m_text.empty() ? "" : ",\n") + std::string("      ") + quoted(key) + ": " + json;
    }
    std::string text() const { return "    {\n" + m_text + "\n    }"; }

private:
    std::string m_text;
};

std::string layerJson(const TLayer& layer) {
    const RecordLayout* layout = layoutOfKind(layer.Kind);
    // Without a layout the record's bytes can't be interpreted, so the whole dump fails instead of
    // dropping the layer.
    if (!layout) {
        throw Error("a layer of unknown kind " + std::to_string(layer.Kind));
    }
    ObjectWriter out;
    out.add("kind", quoted(layout->name));
    out.add("Enabled", layer.Enabled ? "true" : "false");
    if (const auto* text = dynamic_cast<const TTextLayer*>(&layer)) {
        std::string lines = "[";
        for (std::size_t i = 0; i < text->Lines.size(); ++i) {
            lines += (i ? ", " : "") + quoted(text->Lines[i]);
        }
        out.add("Lines", lines + "]");
        out.add("FontName", quoted(text->FontName));
    } else if (const auto* image = dynamic_cast<const TImageLayer*>(&layer)) {
        out.add("FileName", quoted(image->FileName));
    } else if (const auto* frame = dynamic_cast<const TFrameLayer*>(&layer)) {
        out.add("TextureFile", quoted(frame->TextureFile));
        out.add("PatternFile", quoted(frame->PatternFile));
    } else if (const auto* rename = dynamic_cast<const TNameLayer*>(&layer)) {
        out.add("NamePattern", quoted(rename->NamePattern));
        out.add("ExtensionPattern", quoted(rename->ExtensionPattern));
    }
    const std::span<const std::uint8_t> record = recordBytes(layer);
    for (const RecordField& field : layout->fields) {
        out.add(field.name, fieldJson(field, record));
    }
    // A layer's anchor and margin only where it has them, so that designs without them
    // (every template) read as before.
    const auto placement = [&out](TAnchor anchor, double margin) {
        // The two are tested apart, so a margin can appear without an anchor.
        if (anchor != anNone) {
            out.add("Anchor", quoted(std::string(anchorName(anchor))));
        }
        if (margin != 0) {
            out.add("Margin", numberJson(margin));
        }
    };
    if (const auto* text = dynamic_cast<const TTextLayer*>(&layer)) {
        placement(text->Anchor, text->Margin);
    } else if (const auto* image = dynamic_cast<const TImageLayer*>(&layer)) {
        placement(image->Anchor, image->Margin);
    }
    if (const auto* resize = dynamic_cast<const TResizeLayer*>(&layer)) {
        // Tests whether a percentage is held, not whether it is non-zero.
        if (resize->WidthPercent) {
            out.add("WidthPercent", numberJson(*resize->WidthPercent));
        }
        if (resize->HeightPercent) {
            out.add("HeightPercent", numberJson(*resize->HeightPercent));
        }
    }
    const std::string padding = paddingJson(*layout, record);
    if (!padding.empty()) {
        out.add("padding", padding);
    }
    return out.text();
}

} // namespace

// File names are written as the layers hold them in both modes; the mode only decides whether the
// design tells the reader not to join them to its folder. The relative mode needs no key, being
// the reader's default.
std::string designJson(const LayerStack& stack, DesignPaths paths) {
    std::string out = paths == DesignPaths::AsStored
                          ? "{\n  \"paths\": \"as stored\",\n  \"layers\": ["
                          : "{\n  \"layers\": [";
    for (std::size_t i = 0; i < stack.size(); ++i) {
        out += (i ? ",\n" : "\n") + layerJson(*stack[i]);
    }
    // An empty stack closes on the same line, giving "layers": [].
    out += stack.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace lumigraf
