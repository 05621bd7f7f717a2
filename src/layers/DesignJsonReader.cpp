/*
 * Turns the text of a design into a layer stack and throws an Error at the first value it can't
 * accept, so a caller gets a whole stack or none. The top-level object is checked first; then each
 * element of "layers" becomes a new layer whose "kind" picks the record layout the other keys are
 * looked up in. Record fields and padding are written straight into the layer's settings bytes,
 * while strings and extras are set as members of the concrete layer class. One LayerReader per
 * layer converts the values and words the refusals. The finished record is validated as a whole
 * before the layer joins the stack.
 */
#include "DesignJson.h"
#include "DesignNumber.h"
#include "FrameLayer.h"
#include "ImageLayer.h"
#include "LayerValidation.h"
#include "RecordLayout.h"
#include "SimpleLayers.h"
#include "TextLayer.h"
#include "platform/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace lumigraf {

namespace {

// Writes both bounds as a design would spell them, so a refusal reads "must be 1..999" or "must be
// 0..0.5".
std::string rangeText(double min, double max) {
    return designNumberText(min) + ".." + designNumberText(max);
}

// A value as the design spells it, cut short when long.
std::string shown(const QJsonValue& value) {
    std::string text;
    switch (value.type()) {
    case QJsonValue::Double:
        text = designNumberText(value.toDouble());
        break;
    case QJsonValue::Bool:
        text = value.toBool() ? "true" : "false";
        break;
    case QJsonValue::String:
        // QJsonDocument writes only arrays and objects at the top, so the string is wrapped in an
        // array to get Qt's escaping, and the two brackets are cut off again: ["a\"b"] becomes
        // "a\"b" with its quotes kept.
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
        text = text.substr(1, text.size() - 2);
        break;
    case QJsonValue::Array:
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
        break;
    case QJsonValue::Object:
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
        break;
    default:
        text = "null";
        break;
    }
    constexpr std::size_t kLongest = 40;
    // A text of 41 bytes or more keeps its first 37 and gains three dots, so a whole Lines array
    // or nested object can't swamp the error message.
    if (text.size() > kLongest) {
        text = text.substr(0, kLongest - 3) + "...";
    }
    return text;
}

// "C:\\photos\\logo.png", "d:/logo.png", "\\\\server\\share\\logo.png": written on another
// system, and moved into this one's folders only when a template is opened.
bool isWindowsAbsolute(const std::string& path) {
    // A drive letter counts only with a slash or backslash after the colon: "C:/a.png" matches,
    // while "C:a.png" and a bare "C:" do not. The length test comes first so that short names are
    // never indexed past their end.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return (path.size() >= 3 && letter(path[0]) && path[1] == ':' &&
            (path[2] == '\\' || path[2] == '/')) ||
           path.rfind("\\\\", 0) == 0;
}

// Reads the keys of one layer object; every refusal names the layer and the key.
class LayerReader {
public:
    explicit LayerReader(std::string name) : m_name(std::move(name)) {}

    // Both overloads are [[noreturn]], and the converters below rely on it: flag and colour end in
    // a refuse call with no return value after it.
    [[noreturn]] void refuse(const std::string& key, const std::string& what) const {
        throw Error(m_name + ": \"" + key + "\" " + what);
    }
    [[noreturn]] void refuse(const std::string& key, const std::string& what,
                             const QJsonValue& got) const {
        refuse(key, what + ", got " + shown(got));
    }

    double number(const std::string& key, const QJsonValue& value, double min, double max) const {
        if (!value.isDouble()) {
            refuse(key, "must be a number", value);
        }
        const double v = value.toDouble();
        // The finiteness test is needed beside the bounds, because a NaN compares false with both
        // of them and would otherwise pass.
        if (!std::isfinite(v) || v < min || v > max) {
            refuse(key, "must be " + rangeText(min, max), value);
        }
        return v;
    }
    // Whole-number check first, range second, so 1.5 for a byte is told "must be an integer",
    // while 300 is told "must be 0..255".
    double integer(const std::string& key, const QJsonValue& value, double min, double max) const {
        requireInteger(key, value);
        return number(key, value, min, max);
    }
    void requireInteger(const std::string& key, const QJsonValue& value) const {
        if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble()) {
            refuse(key, "must be an integer", value);
        }
    }
    // A record field's value, held to the field's range by the check templates pass too.
    double fieldValue(const RecordField& field, const std::string& key, const QJsonValue& value,
                      bool integral) const {
        // Only the JSON type and wholeness are tested here; the bounds belong to the field and
        // come from checkFieldValue. The key is passed beside the field because an array element
        // reports itself as "Name[2]" rather than by the field's bare name.
        if (integral) {
            requireInteger(key, value);
        } else if (!value.isDouble()) {
            refuse(key, "must be a number", value);
        }
        checkFieldValue(field, value.toDouble(), m_name, key);
        return value.toDouble();
    }
    std::uint8_t flag(const std::string& key, const QJsonValue& value) const {
        if (value.isBool()) {
            return value.toBool() ? 1 : 0;
        }
        // Of the numbers only 0 and 1 are taken. A 2 is refused instead of being read as true, so
        // the stored byte is 0 or 1 whenever this returns.
        if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1)) {
            return static_cast<std::uint8_t>(value.toDouble());
        }
        refuse(key, "must be true or false", value);
    }
    std::uint8_t character(const std::string& key, const QJsonValue& value) const {
        if (value.isString()) {
            // The size counts UTF-8 bytes, not characters. "A" is one byte and gives 65; an
            // accented letter takes two or more and is refused, so codes from 128 up can be given
            // only as numbers.
            const std::string text = value.toString().toStdString();
            if (text.size() != 1) {
                refuse(key, "must be one ASCII character or 0..255", value);
            }
            return static_cast<std::uint8_t>(text[0]);
        }
        if (!value.isDouble()) {
            refuse(key, "must be one ASCII character or 0..255", value);
        }
        return static_cast<std::uint8_t>(integer(key, value, 0, 255));
    }
    std::uint32_t colour(const std::string& key, const QJsonValue& value) const {
        if (value.isString()) {
            const std::string text = value.toString().toStdString();
            unsigned int rgb = 0;
            const char* end = text.data() + text.size();
            // The text must be exactly seven characters, and the parse must stop at its very end;
            // "#12345G" stops early and falls through to the refusal. "#FF8000" parses to 0xFF8000
            // and is returned as 0x0080FF: red 0xFF moves down to the low byte, green 0x80 stays
            // in the middle and blue 0x00 moves to the top.
            if (text.size() == 7 && text[0] == '#' &&
                std::from_chars(text.data() + 1, end, rgb, 16).ptr == end) {
                // #RRGGBB names red first; the value keeps red in the low byte.
                return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
            }
        } else if (value.isDouble()) {
            // An integer may use all 32 bits, so a value with a non-zero high byte, which
            // "#RRGGBB" can't express, can still be given.
            return static_cast<std::uint32_t>(integer(key, value, 0, 4294967295.0));
        }
        refuse(key, "must be a colour, an integer or \"#RRGGBB\"", value);
    }
    std::string string(const std::string& key, const QJsonValue& value) const {
        if (!value.isString()) {
            refuse(key, "must be a string", value);
        }
        return value.toString().toStdString();
    }
    std::vector<std::string> lines(const std::string& key, const QJsonValue& value) const {
        if (!value.isArray()) {
            refuse(key, "must be an array of strings", value);
        }
        std::vector<std::string> result;
        for (const QJsonValue& line : value.toArray()) {
            if (!line.isString()) {
                refuse(key, "must be an array of strings", value);
            }
            const std::string text = line.toString().toStdString();
            // Templates store the lines as one text split at line breaks.
            if (text.find_first_of("\r\n") != std::string::npos) {
                // Refusing the break here keeps the number of lines the same after a trip through
                // a template: "a\nb" as one entry would come back as two.
                refuse(key, "must hold one line per string, without line breaks", line);
            }
            result.push_back(text);
        }
        return result;
    }
    std::string path(const std::string& key, const QJsonValue& value,
                     const std::string& folder) const {
        const std::string text = string(key, value);
        // An empty name stays empty, since joining it would turn it into the folder itself. An
        // empty folder means names are kept as they stand. The Windows test is separate because
        // elsewhere std::filesystem sees "C:\\logo.png" as a relative name.
        if (text.empty() || folder.empty() || std::filesystem::path(text).is_absolute() ||
            isWindowsAbsolute(text)) {
            return text;
        }
        // Normalising works on the text alone and never touches the disk: "../logo.png" in
        // "/home/designs" becomes "/home/logo.png" whether or not that file exists.
        return (std::filesystem::path(folder) / text).lexically_normal().string();
    }

    // Converts one value by the field's type and writes it at the field's offset in the record.
    // Each case converts and checks before it writes, so a refused value leaves its bytes alone.
    // The record must span the whole layout, as the offset isn't checked here.
    void field(const RecordField& field, const QJsonValue& value,
               std::span<std::uint8_t> record) const {
        std::uint8_t* at = record.data() + field.offset;
        // Copies bytes instead of writing through a cast pointer, which needs no alignment and
        // breaks no aliasing rule. The assertion stops a double or a single byte from being passed
        // by mistake and overrunning or underfilling the four-byte slot.
        const auto put32 = [&](std::uint8_t* where, auto v) {
            static_assert(sizeof v == 4);
            std::memcpy(where, &v, 4);
        };
        switch (field.type) {
        case FieldType::Int32:
            // fieldValue has to run before the cast, since converting a double that doesn't fit an
            // int32 is undefined.
            put32(at, static_cast<std::int32_t>(fieldValue(field, field.name, value, true)));
            break;
        case FieldType::Flag:
            *at = flag(field.name, value);
            break;
        case FieldType::Char:
            *at = character(field.name, value);
            break;
        case FieldType::Double: {
            const double v = fieldValue(field, field.name, value, false);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case FieldType::Colour:
            put32(at, colour(field.name, value));
            break;
        case FieldType::Int32Array: {
            // toArray gives an empty array for a value of another type, so the type is tested as
            // well as the length. The length must match exactly: a shorter list is refused, not
            // filled up.
            const QJsonArray array = value.toArray();
            if (!value.isArray() || static_cast<std::size_t>(array.size()) != field.count) {
                refuse(field.name,
                       "must be an array of " + std::to_string(field.count) + " integers", value);
            }
            for (std::size_t i = 0; i < field.count; ++i) {
                // The element's position goes into the key, so a bad third entry is reported as
                // "Name[2]".
                const std::string key = std::string(field.name) + "[" + std::to_string(i) + "]";
                put32(at + 4 * i, static_cast<std::int32_t>(fieldValue(
                                      field, key, array[static_cast<qsizetype>(i)], true)));
            }
            break;
        }
        }
    }

    // Restores padding bytes by run. Only runs the layout knows can be written, and each must be
    // given in full, so this can't reach a real field; runs that aren't mentioned keep the bytes
    // the new layer has.
    void padding(const RecordLayout& layout, const QJsonValue& value,
                 std::span<std::uint8_t> record) const {
        if (!value.isObject()) {
            refuse("padding", "must be an object mapping offsets to bytes", value);
        }
        const QJsonObject runs = value.toObject();
        for (auto it = runs.begin(); it != runs.end(); ++it) {
            const std::string offset = it.key().toStdString();
            const PaddingRun* run = nullptr;
            for (const PaddingRun& candidate : layout.padding) {
                // Offsets are compared as text, so only the plain decimal form matches: "8" finds
                // the run at 8, but "08" does not.
                if (offset == std::to_string(candidate.offset)) {
                    run = &candidate;
                }
            }
            const std::string key = "padding." + offset;
            if (!run) {
                std::string starts;
                for (const PaddingRun& candidate : layout.padding) {
                    starts += (starts.empty() ? "" : ", ") + std::to_string(candidate.offset);
                }
                // Lists the offsets that would have been accepted, since they depend on the
                // record's layout and can't be guessed from the design.
                refuse(key, "is not padding of the record (padding starts at " + starts + ")");
            }
            const QJsonArray bytes = it.value().toArray();
            if (!it.value().isArray() || static_cast<std::size_t>(bytes.size()) != run->size) {
                refuse(key, "must be an array of " + std::to_string(run->size) + " bytes",
                       it.value());
            }
            for (std::size_t i = 0; i < run->size; ++i) {
                record[run->offset + i] = static_cast<std::uint8_t>(
                    integer(key, bytes[static_cast<qsizetype>(i)], 0, 255));
            }
        }
    }

private:
    std::string m_name;
};

// Exact, case-sensitive match. A null result isn't an error yet: readLayer then tries the key as
// one of the layer's extras.
const RecordField* fieldNamed(const RecordLayout& layout, const std::string& name) {
    for (const RecordField& field : layout.fields) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

TAnchor anchorValue(const LayerReader& in, const std::string& key, const QJsonValue& value) {
    const std::optional<TAnchor> anchor =
        value.isString() ? anchorNamed(value.toString().toStdString()) : std::nullopt;
    if (!anchor) {
        std::string names;
        // The accepted names are collected from the enum range itself, so the message follows the
        // names anchorName gives. TAnchor must stay contiguous from anCenter to anLeftUp for this
        // loop.
        for (int a = anCenter; a <= anLeftUp; ++a) {
            names += (names.empty() ? "" : ", ") + std::string(anchorName(TAnchor(a)));
        }
        in.refuse(key, "must be one of " + names, value);
    }
    return *anchor;
}

// "Anchor" and "Margin" of a text or image layer. Returns whether key was one.
bool readPlacement(const LayerReader& in, TAnchor& anchor, double& margin, const std::string& key,
                   const QJsonValue& value) {
    if (key == "Anchor") {
        anchor = anchorValue(in, key, value);
    } else if (key == "Margin") {
        margin = in.number(key, value, 0, kMaxAnchorMargin);
    } else {
        // False means "not mine" and changes nothing; a placement key with a bad value throws
        // instead. The caller passes the false on until readLayer reports an unknown key.
        return false;
    }
    return true;
}

// The keys that are the layer's own strings and extras. Returns whether key was one.
bool readExtra(const LayerReader& in, TLayer& layer, const std::string& key,
               const QJsonValue& value, const std::string& folder) {
    // The concrete class decides which keys exist, so "FontName" on an image layer ends up as an
    // unknown key. A class without a branch here has no extras and answers false for every key.
    if (auto* text = dynamic_cast<TTextLayer*>(&layer)) {
        if (key == "Lines") {
            text->Lines = in.lines(key, value);
        } else if (key == "FontName") {
            text->FontName = in.string(key, value);
        } else {
            return readPlacement(in, text->Anchor, text->Margin, key, value);
        }
    } else if (auto* image = dynamic_cast<TImageLayer*>(&layer)) {
        if (key != "FileName") {
            return readPlacement(in, image->Anchor, image->Margin, key, value);
        }
        image->FileName = in.path(key, value, folder);
    } else if (auto* frame = dynamic_cast<TFrameLayer*>(&layer)) {
        if (key == "TextureFile") {
            frame->TextureFile = in.path(key, value, folder);
        } else if (key == "PatternFile") {
            frame->PatternFile = in.path(key, value, folder);
        } else {
            return false;
        }
    } else if (auto* resize = dynamic_cast<TResizeLayer*>(&layer)) {
        // The percentage boxes take 1..999.
        if (key == "WidthPercent") {
            resize->WidthPercent = in.number(key, value, 1, 999);
        } else if (key == "HeightPercent") {
            resize->HeightPercent = in.number(key, value, 1, 999);
        } else {
            return false;
        }
    } else if (auto* rename = dynamic_cast<TNameLayer*>(&layer)) {
        if (key == "NamePattern") {
            rename->NamePattern = in.string(key, value);
        } else if (key == "ExtensionPattern") {
            rename->ExtensionPattern = in.string(key, value);
        } else {
            return false;
        }
    } else {
        return false;
    }
    return true;
}

// Built from the layout table, so a kind added there appears in the refusals without a change
// here.
std::string kindNames() {
    std::string names;
    for (const RecordLayout& layout : recordLayouts()) {
        names += (names.empty() ? "" : ", ") + std::string(layout.name);
    }
    return names;
}

// Builds one layer from its JSON object. The kind is looked up before the loop, because the layout
// decides what every other key means; "kind" may therefore stand anywhere in the object. The layer
// is owned locally until it is returned, so any refusal on the way frees it.
std::unique_ptr<TLayer> readLayer(const QJsonValue& value, std::size_t index,
                                  const std::string& folder) {
    const std::string at = "layer " + std::to_string(index);
    if (!value.isObject()) {
        throw Error(at + ": must be an object, got " + shown(value));
    }
    const QJsonObject object = value.toObject();
    // A missing kind and a wrong one get different messages; null counts as wrong, because only an
    // absent key reads as undefined.
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    if (kind.isUndefined()) {
        throw Error(at + ": \"kind\" is missing (one of " + kindNames() + ")");
    }
    const RecordLayout* layout =
        kind.isString() ? layoutNamed(kind.toString().toStdString()) : nullptr;
    if (!layout) {
        throw Error(at + ": \"kind\" must be one of " + kindNames() + ", got " + shown(kind));
    }
    const LayerReader in(layerName(index, *layout));
    std::unique_ptr<TLayer> layer = makeLayer(layout->kind);
    // This span views the layer's own settings, so writes through it change the layer directly and
    // there is no copying back. It is valid only while the layer lives.
    const std::span<std::uint8_t> record = recordBytes(*layer);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = it.key().toStdString();
        if (key == "kind") {
            continue;
        }
        // "Enabled" is a member of the layer and "padding" isn't a single field, so both are
        // handled before the layout's field names are searched; extras come last.
        if (key == "Enabled") {
            layer->Enabled = in.flag(key, it.value()) != 0;
        } else if (key == "padding") {
            in.padding(*layout, it.value(), record);
        } else if (const RecordField* field = fieldNamed(*layout, key)) {
            in.field(*field, it.value(), record);
        } else if (!readExtra(in, *layer, key, it.value(), folder)) {
            // Unknown keys are an error, so a misspelt name can't silently leave the default in
            // place. The text reads like: layer 2 (text): unknown key "Alfa".
            throw Error(at + " (" + layout->name + "): unknown key \"" + key + "\"");
        }
    }
    // Keys left out keep a new layer's values, which pass too; the whole record is
    // checked so that a design and a template refuse exactly the same records.
    validateRecord(*layout, record, layerName(index, *layout));
    return layer;
}

} // namespace

LayerStack parseDesignJson(std::string_view json, const std::string& designFolder) {
    QJsonParseError error;
    // The length is passed because a string_view need not end in a zero byte.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (document.isNull()) {
        // Turns the parser's byte offset into a line and column, both counted from 1. For "{\n  x"
        // with the error at offset 4, one line break comes before it, so the line is 2; the break
        // is at 1, the line starts at 2 and the column is 4 - 2 + 1 = 3. The offset is held to the
        // text's size so that substr can't throw.
        const auto offset =
            std::min<std::size_t>(static_cast<std::size_t>(error.offset), json.size());
        const std::string_view before = json.substr(0, offset);
        const std::size_t line =
            1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column =
            offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        throw Error("not valid JSON at line " + std::to_string(line) + ", column " +
                    std::to_string(column) + ": " + error.errorString().toStdString());
    }
    if (!document.isObject()) {
        throw Error("a design is a JSON object holding \"layers\"");
    }
    const QJsonObject top = document.object();
    // Stray top-level keys are refused before any layer is read, so a misspelt "paths" can't leave
    // the file names joined to the wrong folder.
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it.key() != QStringLiteral("layers") && it.key() != QStringLiteral("paths")) {
            throw Error("unknown key \"" + it.key().toStdString() +
                        "\": a design holds only \"layers\" and \"paths\"");
        }
    }
    // A dumped template keeps its paths as the template stores them, so that building
    // it again gives the same template.
    std::string folder = designFolder;
    if (const QJsonValue paths = top.value(QStringLiteral("paths")); !paths.isUndefined()) {
        if (paths == QJsonValue(QStringLiteral("as stored"))) {
            // With no folder, LayerReader::path returns every name as written. Leaving "paths" out
            // means the same as "relative to the design".
            folder.clear();
        } else if (paths != QJsonValue(QStringLiteral("relative to the design"))) {
            throw Error("\"paths\" must be \"as stored\" or \"relative to the design\", got " +
                        shown(paths));
        }
    }
    const QJsonValue layers = top.value(QStringLiteral("layers"));
    if (!layers.isArray()) {
        // A missing key would otherwise be shown as null, which the design never said.
        throw Error(layers.isUndefined() ? std::string("\"layers\" is missing")
                                         : "\"layers\" must be an array, got " + shown(layers));
    }
    LayerStack stack;
    const QJsonArray array = layers.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The position counts from 0 and is the index used in messages. Array order is kept as
        // stack order, and an empty array gives an empty stack.
        stack.push_back(readLayer(array[i], static_cast<std::size_t>(i), folder));
    }
    return stack;
}

} // namespace lumigraf
