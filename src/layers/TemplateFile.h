#pragma once

#include "Layer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumigraf {

// A template file (*.WTL) holds a whole layer stack: a 50-byte header, an int32 count
// and one entry per layer in stack order, little-endian. An entry is the kind code,
// the size of the kind's settings record, the record byte for byte (padding included)
// and the layer's strings, each an int32 byte length and its bytes; a text layer adds
// a copy of FontIndex before its font name and ends with its lines in UTF-16LE, every
// line followed by CR LF.

inline constexpr std::size_t kTemplateHeaderSize = 50;
inline constexpr std::string_view kTemplateHeaderText = "Lumigraf Watermark Template";
// What a file whose header is not ours is refused with.
inline constexpr std::string_view kNotATemplate =
    "Open failed! please open the correct watermark template file(*.WTL)";

// The file's bytes. Throws Error for a layer a template cannot be written of.
std::vector<std::uint8_t> templateBytes(const LayerStack& stack);
// Writes the file whole or not at all.
void saveTemplate(const LayerStack& stack, const std::string& path);

// Refuses (Error naming the layer) what a template cannot hold at all: a layer
// switched off, which a template would switch on.
void checkTemplateCanHold(const LayerStack& stack);
// What a template written of the stack leaves out, one line per field naming the layer
// ("layer 0 (text): a template cannot hold "Anchor" (RightDown)"): anchors and margins,
// a resize by percentages. The template keeps the centres the layers hold and a
// percentage resize's -1, -1.
std::vector<std::string> templateLosses(const LayerStack& stack);

// The stack a template holds. With a programFolder, paths into the program's own
// folders are moved into it (TemplatePaths.h); without, paths stay as stored. Only
// fields are read: the layers' files are not loaded. A file that is not a template is
// refused with kNotATemplate exactly, a damaged one with what is wrong and in which
// entry, a record holding a value its field cannot take as a design's would be
// (LayerValidation.h); either way nothing is returned. With `outOfRange`, such values
// are kept and each is said there instead, so that a person can see what a refused
// template holds; nothing but a dump may use a stack read this way.
LayerStack parseTemplate(std::span<const std::uint8_t> data,
                         const std::optional<std::string>& programFolder,
                         std::vector<std::string>* outOfRange = nullptr);
// The same for a file; errors other than kNotATemplate name the file.
LayerStack readTemplateFile(const std::string& path,
                            const std::optional<std::string>& programFolder,
                            std::vector<std::string>* outOfRange = nullptr);

} // namespace lumigraf
