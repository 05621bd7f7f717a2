/*
 * Turns a layer stack into template bytes and back, with save and load wrappers on top. Writing
 * goes from templateBytes through writeEntry into a ByteWriter that only appends. Reading goes
 * from parseTemplate through readEntry over one Cursor, whose position carries from entry to
 * entry. The two entry functions must handle the same fields in the same order, because nothing in
 * the file marks where a field starts. Failures leave as Error, so no caller gets a partial
 * result.
 */
#include "TemplateFile.h"

#include "DesignNumber.h"
#include "FrameLayer.h"
#include "ImageLayer.h"
#include "LayerValidation.h"
#include "RecordLayout.h"
#include "SimpleLayers.h"
#include "TemplatePaths.h"
#include "TextLayer.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/FileRead.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <limits>

namespace lumigraf {

namespace {

// Far above any real template (they hold a few layers and their texts), low enough
// that reading a wrong file whole does no harm.
constexpr std::uintmax_t kMaxTemplateSize = 64u << 20;
// The shortest entry: kind, record size and the 16-byte resize record.
constexpr std::size_t kSmallestEntry = 4 + 4 + sizeof(TResizeSettings);

std::string header() {
    // The text is padded with spaces to the full header size, and parseTemplate compares the
    // padding too: 27 characters of text are followed by 23 spaces.
    std::string text(kTemplateHeaderText);
    text.resize(kTemplateHeaderSize, ' ');
    return text;
}

// ---- writing ----

class ByteWriter {
public:
    void int32(std::int32_t value) {
        // Shifting the unsigned bits gives the same byte order on any machine: 258 goes out as 02
        // 01 00 00.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            m_out.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    void bytes(std::span<const std::uint8_t> data) {
        m_out.insert(m_out.end(), data.begin(), data.end());
    }
    void length(std::size_t size, const std::string& what) {
        // Lengths are stored as signed 32-bit numbers, so a larger size is refused here instead of
        // wrapping into a negative one that the reader would reject.
        if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw Error(what + " is too long for a template");
        }
        int32(static_cast<std::int32_t>(size));
    }
    void string(const std::string& text, const std::string& what) {
        length(text.size(), what);
        bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
    // Moves the buffer out without copying it, so the writer is finished after this call.
    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

// The whole text of the lines: each followed by CR LF, in UTF-16LE.
std::vector<std::uint8_t> utf16Text(const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> out;
    for (const std::string& line : lines) {
        // The conversion comes first because the stored length counts UTF-16 bytes, not the bytes
        // of the std::string. The line "A" becomes 41 00 0D 00 0A 00, six bytes, and an empty line
        // still takes four.
        const QString text = QString::fromStdString(line) + QStringLiteral("\r\n");
        for (const QChar c : text) {
            out.push_back(static_cast<std::uint8_t>(c.unicode() & 0xFF));
            out.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
        }
    }
    return out;
}

void writeEntry(ByteWriter& out, const TLayer& layer, const std::string& name) {
    // The layout is looked up before anything of the entry is written. The name passed in serves
    // only the error messages.
    const RecordLayout* layout = layoutOfKind(layer.Kind);
    if (!layout) {
        throw Error(name + ": unknown layer kind " + std::to_string(layer.Kind));
    }
    const std::span<const std::uint8_t> record = recordBytes(layer);
    out.int32(layer.Kind);
    out.int32(static_cast<std::int32_t>(record.size()));
    out.bytes(record);
    // What follows the record depends on the layer's class, and a class not listed here adds
    // nothing. A new kind with strings needs a branch here and a matching one in readEntry, or the
    // entries after it would be read from the wrong position.
    if (const auto* text = dynamic_cast<const TTextLayer*>(&layer)) {
        out.int32(text->Settings.FontIndex);
        out.string(text->FontName, name + ": the font name");
        const std::vector<std::uint8_t> utf16 = utf16Text(text->Lines);
        out.length(utf16.size(), name + ": the text");
        out.bytes(utf16);
    } else if (const auto* image = dynamic_cast<const TImageLayer*>(&layer)) {
        out.string(image->FileName, name + ": the file name");
    } else if (const auto* frame = dynamic_cast<const TFrameLayer*>(&layer)) {
        out.string(frame->TextureFile, name + ": the texture file name");
        out.string(frame->PatternFile, name + ": the pattern file name");
    } else if (const auto* rename = dynamic_cast<const TNameLayer*>(&layer)) {
        out.string(rename->NamePattern, name + ": the name pattern");
        out.string(rename->ExtensionPattern, name + ": the extension pattern");
    }
}

// ---- reading ----

// Reads the file's items in order. Every read is checked against the bytes left, and
// a failure says what was being read in which entry.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> data) : m_data(data) {}

    // Sets the prefix for later damage messages. It is empty until the first entry, so an error in
    // the layer count names no entry.
    void enter(std::string entry) { m_entry = std::move(entry); }
    std::size_t left() const { return m_data.size() - m_position; }

    std::span<const std::uint8_t> bytes(std::size_t size, const char* what) {
        // Comparing with the bytes left, not with position plus size, cannot overflow. The span
        // returned is a view into the file's data, so that data must outlive it.
        if (size > left()) {
            damaged("the file ends inside " + std::string(what) + " (" + std::to_string(size) +
                    " bytes needed, " + std::to_string(left()) + " left)");
        }
        const auto result = m_data.subspan(m_position, size);
        m_position += size;
        return result;
    }
    std::int32_t int32(const char* what) {
        const auto b = bytes(4, what);
        // The bytes are joined as unsigned values because shifting a high byte into the sign bit
        // of an int is best avoided. FE FF FF FF gives -2, which the callers that expect a length
        // or a count then refuse.
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
    // A length followed by that many bytes.
    std::span<const std::uint8_t> counted(const char* lengthWhat, const char* what) {
        const std::int32_t size = int32(lengthWhat);
        if (size < 0) {
            damaged(std::string(what) + " has a negative length (" + std::to_string(size) + ")");
        }
        // bytes() would catch this too, but checking here lets the message blame the length field
        // and not the end of the file.
        if (static_cast<std::size_t>(size) > left()) {
            damaged("the length of " + std::string(what) + ", " + std::to_string(size) +
                    " bytes, runs past the end of the file (" + std::to_string(left()) +
                    " bytes left)");
        }
        return bytes(static_cast<std::size_t>(size), what);
    }
    std::string string(const char* lengthWhat, const char* what) {
        const auto b = counted(lengthWhat, what);
        // Copies the bytes out of the file's data exactly as stored, zero bytes included. A length
        // of 0 gives an empty string.
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }

    [[noreturn]] void damaged(const std::string& what) const {
        throw Error("damaged template: " + (m_entry.empty() ? what : m_entry + ": " + what));
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_position = 0;
    std::string m_entry;
};

// The lines of a UTF-16LE text, split at CR LF, CR or LF; a break at the very end
// ends the last line and starts no new one.
std::vector<std::string> linesOfUtf16(std::span<const std::uint8_t> bytes) {
    // An odd last byte would be dropped by this division; readEntry refuses odd lengths before
    // calling.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    const auto take = [&](std::size_t end) {
        lines.push_back(
            QString::fromUtf16(units.data() + start, static_cast<qsizetype>(end - start))
                .toStdString());
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] != u'\r' && units[i] != u'\n') {
            continue;
        }
        take(i);
        // CR LF is skipped as one break, otherwise each pair would add an empty line. "A", CR LF,
        // CR LF, "B" gives three lines: "A", an empty one and "B".
        if (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    // Only text after the last break is still to be taken. utf16Text ends every line with a break,
    // so its output comes back with the same number of lines.
    if (start < units.size()) {
        take(units.size());
    }
    return lines;
}

std::unique_ptr<TLayer> readEntry(Cursor& in, std::size_t index,
                                  const std::optional<std::string>& programFolder,
                                  std::vector<std::string>* outOfRange) {
    // Without a program folder the stored path passes through untouched; with one, the relocation
    // function for that kind of path decides.
    const auto relocated = [&](std::string path, auto relocate) {
        return programFolder ? relocate(path, *programFolder) : path;
    };
    // The entry is named twice: by number alone while its kind is unknown, then with the kind's
    // name once the layout is found.
    in.enter("entry " + std::to_string(index));
    const std::int32_t kind = in.int32("the layer kind");
    const RecordLayout* layout = layoutOfKind(kind);
    if (!layout) {
        in.damaged("unknown layer kind " + std::to_string(kind));
    }
    in.enter("entry " + std::to_string(index) + " (" + layout->name + ")");
    const std::int32_t size = in.int32("the record size");
    // The record is copied byte for byte into the layer, so only the exact size will do. The
    // negative case is tested before the cast to an unsigned type.
    if (size < 0 || static_cast<std::size_t>(size) != layout->size) {
        in.damaged("the record size is " + std::to_string(size) + ", a " + layout->name +
                   " record has " + std::to_string(layout->size) + " bytes");
    }
    std::unique_ptr<TLayer> layer = makeLayer(layout->kind);
    const auto record = in.bytes(layout->size, "the settings record");
    std::ranges::copy(record, recordBytes(*layer).begin());
    // Whole but out of range is no damage to the file: it is said as a design says it.
    if (outOfRange) {
        // The refusals are only collected, and reading goes on with the value kept in the layer,
        // so one pass can report on several entries.
        const std::vector<std::string> refusals =
            recordRefusals(*layout, record, layerName(index, *layout));
        outOfRange->insert(outOfRange->end(), refusals.begin(), refusals.end());
    } else {
        validateRecord(*layout, record, layerName(index, *layout));
    }

    // These branches take the strings in the order writeEntry puts them. Each read moves the
    // cursor, so even a value that is not used has to be read.
    if (auto* text = dynamic_cast<TTextLayer*>(layer.get())) {
        // A second copy of FontIndex; the record's own value is the one that counts.
        in.int32("the font index");
        text->FontName = in.string("the length of the font name", "the font name");
        const auto utf16 = in.counted("the length of the text", "the text");
        if (utf16.size() % 2 != 0) {
            in.damaged("the text's length, " + std::to_string(utf16.size()) +
                       " bytes, is odd for UTF-16");
        }
        text->Lines = linesOfUtf16(utf16);
    } else if (auto* image = dynamic_cast<TImageLayer*>(layer.get())) {
        image->FileName =
            relocated(in.string("the length of the file name", "the file name"), relocateImagePath);
    } else if (auto* frame = dynamic_cast<TFrameLayer*>(layer.get())) {
        frame->TextureFile =
            relocated(in.string("the length of the texture file name", "the texture file name"),
                      relocateTexturePath);
        frame->PatternFile =
            relocated(in.string("the length of the pattern file name", "the pattern file name"),
                      relocatePatternPath);
    } else if (auto* rename = dynamic_cast<TNameLayer*>(layer.get())) {
        rename->NamePattern = in.string("the length of the name pattern", "the name pattern");
        rename->ExtensionPattern =
            in.string("the length of the extension pattern", "the extension pattern");
    }
    return layer;
}

} // namespace

std::vector<std::uint8_t> templateBytes(const LayerStack& stack) {
    ByteWriter out;
    const std::string text = header();
    out.bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // The count goes through the same limit check as the string lengths.
    out.length(stack.size(), "the layer list");
    for (std::size_t i = 0; i < stack.size(); ++i) {
        const TLayer& layer = *stack[i];
        const RecordLayout* layout = layoutOfKind(layer.Kind);
        // A layer of unknown kind has no layout to name it by, so it gets a plain numbered label,
        // which writeEntry uses in its refusal.
        writeEntry(out, layer, layout ? layerName(i, *layout) : "layer " + std::to_string(i));
    }
    return out.take();
}

void saveTemplate(const LayerStack& stack, const std::string& path) {
    // The bytes are complete before the write begins, so a layer that cannot be written throws
    // while the file at the path is still untouched.
    writeFileAtomically(path, templateBytes(stack));
}

void checkTemplateCanHold(const LayerStack& stack) {
    // Stops at the first layer refused. saveTemplate does not call this, so a caller that wants
    // switched-off layers refused has to call it before saving.
    for (std::size_t i = 0; i < stack.size(); ++i) {
        const TLayer& layer = *stack[i];
        const RecordLayout* layout = layoutOfKind(layer.Kind);
        const std::string name = layout ? layerName(i, *layout) : "layer " + std::to_string(i);
        if (!layout) {
            throw Error(name + ": unknown layer kind " + std::to_string(layer.Kind));
        }
        if (!layer.Enabled) {
            throw Error(name + ": a template cannot hold \"Enabled\": false");
        }
    }
}

std::vector<std::string> templateLosses(const LayerStack& stack) {
    std::vector<std::string> losses;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        const TLayer& layer = *stack[i];
        const RecordLayout* layout = layoutOfKind(layer.Kind);
        if (!layout) {
            // An unknown kind is passed over here because this function only reports losses;
            // checkTemplateCanHold and templateBytes refuse it.
            continue;
        }
        const std::string cannot = layerName(i, *layout) + ": a template cannot hold ";
        // Shared by text and image layers. Anchor and margin are tested separately, so one layer
        // can add two lines.
        const auto placement = [&](TAnchor anchor, double margin) {
            if (anchor != anNone) {
                losses.push_back(cannot + "\"Anchor\" (" + std::string(anchorName(anchor)) + ")");
            }
            if (margin != 0) {
                losses.push_back(cannot + "\"Margin\" (" + designNumberText(margin) + ")");
            }
        };
        if (const auto* text = dynamic_cast<const TTextLayer*>(&layer)) {
            placement(text->Anchor, text->Margin);
        } else if (const auto* image = dynamic_cast<const TImageLayer*>(&layer)) {
            placement(image->Anchor, image->Margin);
        } else if (const auto* resize = dynamic_cast<const TResizeLayer*>(&layer);
                   resize && (resize->WidthPercent || resize->HeightPercent)) {
            losses.push_back(cannot + "\"WidthPercent\" or \"HeightPercent\"");
        }
    }
    return losses;
}

LayerStack parseTemplate(std::span<const std::uint8_t> data,
                         const std::optional<std::string>& programFolder,
                         std::vector<std::string>* outOfRange) {
    const std::string expected = header();
    // The size is tested first because std::equal reads as many bytes as the header has, whatever
    // the data holds.
    if (data.size() < kTemplateHeaderSize ||
        !std::equal(expected.begin(), expected.end(), data.begin())) {
        throw Error(std::string(kNotATemplate));
    }
    Cursor in(data.subspan(kTemplateHeaderSize));
    const std::int32_t count = in.int32("the layer count");
    if (count < 0) {
        in.damaged("the layer count is negative (" + std::to_string(count) + ")");
    }
    // Bounds the count by the bytes really there before any layer is made. Dividing avoids a
    // product that could overflow: with 240 bytes left and 24 for the smallest entry, a count of
    // 11 is refused. Entries may be longer, so passing this does not prove that all of them fit.
    if (static_cast<std::size_t>(count) > in.left() / kSmallestEntry) {
        in.damaged("the layer count is " + std::to_string(count) + " but the file has room for " +
                   std::to_string(in.left() / kSmallestEntry) + " at most");
    }
    // Built aside: a file that fails half-way returns nothing at all.
    LayerStack stack;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        stack.push_back(readEntry(in, i, programFolder, outOfRange));
    }
    return stack;
}

LayerStack readTemplateFile(const std::string& path,
                            const std::optional<std::string>& programFolder,
                            std::vector<std::string>* outOfRange) {
    const Bytes data = readRegularFile(path, kMaxTemplateSize, "too large to be a template");
    try {
        return parseTemplate(data, programFolder, outOfRange);
    } catch (const Error& e) {
        // This message must reach the caller word for word, so it is rethrown without the path.
        // Errors from reading the file arise outside the try and pass through unchanged.
        if (e.what() == kNotATemplate) {
            throw;
        }
        throw fileError(path, e.what());
    }
}

} // namespace lumigraf
