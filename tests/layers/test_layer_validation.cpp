/*
 * Checks that out-of-range values are refused when a design is opened, and that the accepted
 * extremes can be drawn or are refused cleanly. The same value is put into a binary template and
 * into a JSON design, so that both readers can be held to the same limits and the same message.
 * Further tests parse layers from text, give them small stand-alone pictures and render them on a
 * 64 x 48 picture under a tight allocation budget. The last test sends the stored fixture files
 * through parsing, conversion to a design and rendering. Throughout, a refusal has to arrive as an
 * Error; another exception type escapes and fails the test.
 */
#include "layers/DesignFile.h"
#include "layers/DesignJson.h"
#include "layers/DesignNumber.h"
#include "layers/FrameLayer.h"
#include "layers/ImageLayer.h"
#include "layers/RecordLayout.h"
#include "layers/TemplateFile.h"
#include "platform/Error.h"
#include "platform/Limits.h"
#include "support/TestSupport.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

using namespace lumigraf;
using namespace lumigraf::test;
namespace fs = std::filesystem;

namespace {

// Throws on an unknown name, so a typing mistake in a table of cases fails the test instead of
// patching some other field.
const RecordField& fieldOf(const RecordLayout& layout, const std::string& name) {
    for (const RecordField& field : layout.fields) {
        if (name == field.name) {
            return field;
        }
    }
    throw std::logic_error("no field " + name);
}

// A text layer first, so that the layer under test is layer 1 of its file.
LayerStack stackWith(const RecordLayout& layout, const std::string& name, double value) {
    LayerStack stack;
    stack.push_back(makeLayer(lkText));
    stack.push_back(makeLayer(layout.kind));
    const RecordField& field = fieldOf(layout, name);
    // Writes straight into the record's bytes at the field's offset. No setter sees the value, so
    // an out-of-range number reaches the template file as it is and only the reader can refuse it.
    std::uint8_t* at = recordBytes(*stack[1]).data() + field.offset;
    // The field's type decides how many bytes are written: eight for a double, one for a flag,
    // four for the rest. A wrong width would spill into the neighbouring field. memcpy is used
    // because the address is only a byte pointer.
    if (field.type == FieldType::Double) {
        std::memcpy(at, &value, sizeof value);
    } else if (field.type == FieldType::Flag) {
        *at = static_cast<std::uint8_t>(value);
    } else {
        // The value must fit in 32 bits, since converting a larger double is undefined; 2147483647
        // is the largest that fits. Huge values such as 1e308 therefore belong to double fields
        // only, and a fraction would be cut off here.
        const auto v = static_cast<std::int32_t>(value);
        std::memcpy(at, &v, sizeof v);
    }
    return stack;
}

// Builds the JSON twin of stackWith(), with the same text layer in front. For image, Alpha and 456
// the second layer reads {"kind": "image", "Alpha": 456}.
std::string designText(const RecordLayout& layout, const std::string& name, double value) {
    return R"({"layers": [{"kind": "text"}, {"kind": ")" + std::string(layout.name) + R"(", ")" +
           name + "\": " + designNumberText(value) + "}]}";
}

// What opening the file says: "(accepted)" when it opens.
std::string opening(const std::string& path) {
    // Turns the outcome into a string, so that accepted and refused files can be compared the same
    // way. Only Error is caught.
    try {
        loadDesignFile(path, LayerFiles::Leave);
    } catch (const Error& e) {
        return e.what();
    }
    return "(accepted)";
}

// Small pictures for the layers that draw files, which the tests do not load.
void givePictures(const LayerStack& stack) {
    // The stack is const but its layers are not: a const unique_ptr still gives access to a layer
    // that can be changed. Layers of other kinds are passed over.
    for (const std::unique_ptr<TLayer>& layer : stack) {
        if (auto* image = dynamic_cast<TImageLayer*>(layer.get())) {
            image->setPlanes(gradientBitmap(12, 8), gradientBitmap(12, 8));
        } else if (auto* frame = dynamic_cast<TFrameLayer*>(layer.get())) {
            frame->setTexture(gradientBitmap(9, 7));
            // The pattern planes have the size of the picture that render() draws on.
            frame->setPatternPlanes(gradientBitmap(64, 48), gradientBitmap(64, 48));
        }
    }
}

// A render on a small picture as the batch renders; allocations are held to the
// budget a small file gets, so that a watermark too large to draw is refused quickly.
FastBitmap render(const LayerStack& stack) {
    RenderContext context;
    // Crop layers cut only when this is set; without it the crop cases would pass through
    // unchanged and prove nothing.
    context.cropActive = true;
    context.picture.fileName = "p.jpg";
    // Has to agree with the 64 x 48 bitmap passed to ApplyStack() below.
    context.picture.sizeText = "64 x 48";
    // A named local, so that the budget is still in force while ApplyStack() runs; a temporary
    // would be gone before the call.
    const DataPixelBudget budget(0);
    return ApplyStack(stack, gradientBitmap(64, 48), context);
}

} // namespace

// Both readers hold every record to the same ranges: a value just outside is refused
// naming the file, the layer and the field; the edges of the range are accepted.
TEST(LayerValidation, BothReadersRefuseTheSameValuesByName) {
    struct Case {
        const char* kind;
        const char* field;
        double bad;
        // Values that must open, mostly the two ends of the range. Some rows list one end only,
        // where another row or the bad value covers the other side.
        std::vector<double> good;
    };
    // Finite, so it can be written in JSON as well as in a template, yet far beyond what an int
    // can hold.
    const double huge = 1e308;
    // The bad value sits on or just past a limit in most rows, such as 501 for a limit of 500 or
    // -0.5000001 for -0.5. The same field name can have different limits by kind: CenterX may be
    // -0.5 in a text layer but not below -0.1 in an image layer.
    const Case cases[] = {
        {"text", "Alpha", 256, {0, 255}},
        {"text", "Angle", -1, {0, 360}},
        {"text", "TileSpacing", 501, {0, 500}},
        {"text", "CenterX", huge, {-0.5, 1.5}},
        {"text", "CenterX", -0.5000001, {-0.5}},
        {"text", "CenterY", 1.51, {1.5}},
        {"text", "FontWidth", 2147483647, {0, 10000}},
        {"text", "FontHeight", -1, {0, 10000}},
        {"text", "LineSpacing", 10001, {0, 10000}},
        {"text", "ShadowDistance", -10001, {-10000, 10000}},
        {"text", "ShadowSoftening", 257, {0, 256}},
        {"text", "AutoWidthRatio", 100.5, {0, 100}},
        {"text", "AutoAspect", -0.25, {0, 1000}},
        {"text", "Tile", 2, {0, 1}},
        {"image", "Alpha", 456, {0, 255}},
        {"image", "WidthPercent", 0, {1, 500}},
        {"image", "HeightPercent", 501, {1, 500}},
        {"image", "Angle", 361, {360}},
        {"image", "TileSpacing", -1, {0, 500}},
        {"image", "CenterX", -0.11, {-0.1, 1.1}},
        {"image", "CenterY", huge, {-0.1, 1.1}},
        {"image", "AutoWidthRatio", -1, {0, 100}},
        {"image", "AutoAspect", huge, {1000}},
        {"image", "LockAspect", 255, {0, 1}},
        {"frame", "Shape", 3, {0, 2}},
        {"frame", "FrameSize", 1001, {0, 1000}},
        {"frame", "InnerLineWidth", 0, {1, 1000}},
        {"frame", "TextureAlpha", 256, {0, 255}},
        {"frame", "PatternOffsetX", -10001, {-10000, 10000}},
        {"frame", "PatternOpacity", 101, {0, 100}},
        {"frame", "LineWidth", 0, {1, 1000}},
        {"frame", "FrameWidth", -1001, {-1000, 1000}},
        {"frame", "FrameWidth", 2147483647, {1000}},
        {"frame", "OuterLine", 2, {1}},
        {"crop", "LeftPercent", 100.5, {0, 100}},
        {"crop", "TopPixel", -1, {0, 10000}},
        {"crop", "PercentMode", 3, {1}},
        {"resize", "NewWidth", 8889, {-1, 8888}},
        {"resize", "Filter", 3, {0, 2}},
        {"rename", "Step", 10001, {0, 10000}},
        {"rename", "CaseMode", 7, {0, 6}},
        {"rename", "DigitSerial", 2, {0, 1}},
    };
    TempDir dir;
    const std::string wtl = dir.file("design.WTL");
    const std::string json = dir.file("design.json");
    for (const Case& c : cases) {
        // The pointer is dereferenced unchecked, so kind has to be a name that layoutNamed()
        // knows.
        const RecordLayout& layout = *layoutNamed(c.kind);
        // The text layer put in front is layer 0, so the index expected here is 1. A reader that
        // reported a fixed 0 would be caught.
        const std::string where =
            std::string("layer 1 (") + c.kind + "): \"" + c.field + "\" must be ";
        SCOPED_TRACE(where + designNumberText(c.bad));
        // Both files are overwritten for each value, so what is opened next is always the value
        // under test.
        writeBytes(wtl, templateBytes(stackWith(layout, c.field, c.bad)));
        const std::string badText = designText(layout, c.field, c.bad);
        writeBytes(json, Bytes(badText.begin(), badText.end()));
        for (const std::string& path : {wtl, json}) {
            const std::string message = opening(path);
            // rfind() with position 0 tests for a prefix. The range and the refused value after
            // "must be " are not compared here, since they vary from row to row.
            EXPECT_EQ(message.rfind(path + ": " + where, 0), 0u) << message;
        }
        for (const double good : c.good) {
            writeBytes(wtl, templateBytes(stackWith(layout, c.field, good)));
            const std::string text = designText(layout, c.field, good);
            writeBytes(json, Bytes(text.begin(), text.end()));
            // On success opening() gives "(accepted)"; on failure the comparison prints the
            // reader's whole message, next to the value that was refused.
            EXPECT_EQ(opening(wtl), "(accepted)") << good;
            EXPECT_EQ(opening(json), "(accepted)") << good;
        }
    }
}

TEST(LayerValidation, TemplatesRefuseNumbersThatAreNoNumbers) {
    // Only the template reader is tried, because JSON has no way to write NaN or infinity as a
    // number.
    const RecordLayout& text = *layoutOfKind(lkText);
    // NaN is false in every ordered comparison, so a check of the form "below the minimum or above
    // the maximum" would let it through. It needs a case of its own.
    for (const double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        try {
            parseTemplate(templateBytes(stackWith(text, "CenterY", value)), std::nullopt);
            // Reached only when parseTemplate() did not throw; without it an accepted NaN would
            // pass unnoticed.
            ADD_FAILURE() << value << " accepted";
        } catch (const Error& e) {
            // Compares the full message. The bytes are parsed directly and not from a path, so the
            // text starts at the layer with no file name before it.
            EXPECT_EQ(std::string(e.what()), "layer 1 (text): \"CenterY\" must be -0.5..1.5, got " +
                                                 designNumberText(value));
        }
    }
}

// The largest and smallest values the readers accept render without undefined
// behaviour (the sanitizers stop the test on any), or are refused with an Error that
// names the layer when the result would be too large to draw.
TEST(LayerValidation, ExtremeAcceptedValuesRenderOrAreRefusedByLayer) {
    struct Case {
        std::string layer;
        // True when the layer must draw, false when it must be refused for its size. Neither
        // outcome is left open.
        bool renders;
    };
    // The refused cases ask for very large bitmaps. AutoWidthRatio 100 on a picture 64 wide means
    // a watermark 6400 wide, which for the 12 x 8 image is about 4267 high; a resize to 8888 x
    // 6666 is over 59 million pixels. The others combine limits that look extreme but need little
    // room, such as a 500 % width with a 1 % height.
    const Case cases[] = {
        {R"({"kind": "text", "Lines": ["Ab"], "CenterX": -0.5, "CenterY": -0.5})", true},
        {R"({"kind": "text", "Lines": ["Ab"], "CenterX": 1.5, "CenterY": 1.5, "Angle": 45})", true},
        {R"({"kind": "text", "Lines": ["Ab"], "FontWidth": 10000, "FontHeight": 8})", true},
        {R"({"kind": "text", "Lines": ["A"], "FontWidth": 1, "FontHeight": 10000})", true},
        {R"({"kind": "text", "Lines": ["a", "b", "c"], "LineSpacing": 10000, "FontHeight": 8})",
         true},
        {R"({"kind": "text", "Lines": ["ab", "c"], "Vertical": true, "LineSpacing": 10000})", true},
        {R"({"kind": "text", "Lines": ["A"], "FontWidth": 0, "FontHeight": 0, "LineSpacing": 0})",
         true},
        {R"({"kind": "text", "Lines": ["A"], "Shadow": true, "ShadowDistance": -10000})", true},
        {R"({"kind": "text", "Lines": ["A"], "Shadow": true, "ShadowDistance": 10000,
             "ShadowSoftening": 256})",
         false},
        {R"({"kind": "text", "Lines": ["A"], "Tile": true, "TileSpacing": 500, "Angle": 360})",
         true},
        {R"({"kind": "text", "Lines": ["A"], "AutoResize": true, "AutoWidthRatio": 100,
             "AutoAspect": 1000})",
         false},
        {R"({"kind": "text", "Lines": ["A"], "AutoResize": true, "AutoWidthRatio": 0.01,
             "AutoAspect": 0})",
         true},
        {R"({"kind": "image", "CenterX": -0.1, "CenterY": 1.1, "Angle": 359})", true},
        {R"({"kind": "image", "WidthPercent": 500, "HeightPercent": 1, "CenterX": 1.1})", true},
        {R"({"kind": "image", "AutoResize": true, "AutoWidthRatio": 100, "Tile": true})", false},
        {R"({"kind": "image", "AutoResize": true, "AutoWidthRatio": 0, "AutoAspect": 1000})", true},
        {R"({"kind": "frame", "FrameSize": 1000, "InnerLine": true, "InnerLineWidth": 1000,
             "Shape": 1, "OuterLine": true, "LineWidth": 1000, "FrameWidth": -1000})",
         true},
        {R"({"kind": "frame", "Shape": 2, "InnerLine": true, "InnerLineWidth": 1000,
             "OuterLine": true, "LineWidth": 1000, "FrameWidth": 1000})",
         true},
        {R"({"kind": "frame", "Texture": false, "Pattern": true, "PatternOffsetX": -10000,
             "PatternOffsetY": 10000, "PatternOpacity": 0})",
         true},
        {R"({"kind": "crop", "PixelMode": true, "LeftPixel": 10000, "TopPixel": 10000})", false},
        {R"({"kind": "crop", "PixelMode": true, "LeftPixel": 10000, "RightPixel": 9999,
             "BottomPixel": 10000})",
         true},
        {R"({"kind": "crop", "PercentMode": true, "LeftPercent": 100, "BottomPercent": 100})",
         true},
        {R"({"kind": "resize", "NewWidth": 8888, "NewHeight": 6666, "Filter": 1})", false},
        {R"({"kind": "resize", "NewWidth": 1, "NewHeight": 1})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        // Parsing stands outside the try block on purpose of the check: these values are within
        // range, so a refusal by the reader fails the test. Only drawing may refuse them.
        const LayerStack stack = parseDesignJson(R"({"layers": [)" + c.layer + "]}", "/d");
        // Has to come between parsing and rendering, because the image and frame layers arrive
        // with no pictures loaded.
        givePictures(stack);
        try {
            const FastBitmap result = render(stack);
            EXPECT_TRUE(c.renders) << "rendered " << result.width() << " x " << result.height();
        } catch (const Error& e) {
            EXPECT_FALSE(c.renders) << e.what();
            // Each design holds a single layer, so a refusal has to name layer 0.
            EXPECT_EQ(std::string(e.what()).rfind("layer 0 (", 0), 0u) << e.what();
        }
    }
}

// The box is as tall as the widest line's characters; a vertical line of zero-width
// characters is longer, and its pieces must not run their positions out of range.
TEST(LayerValidation, AVerticalLineLongerThanTheBoxStaysInRange) {
    // Each round adds the six characters of a JSON escape, which the reader turns into one
    // zero-width space. At a LineSpacing of 10000, 250000 steps would add up to 2.5 billion, more
    // than the 2147483647 a 32-bit int can hold.
    std::string spaces;
    for (int i = 0; i < 250000; ++i) {
        spaces += "\\u200b";
    }
    const LayerStack stack = parseDesignJson(
        R"({"layers": [{"kind": "text", "Vertical": true, "LineSpacing": 10000, "FontHeight": 8,
            "Lines": ["WW", ")" +
            spaces + "\"]}]}",
        "/d");
    // Drawing and refusal are both fine here. What counts is that the positions are computed
    // without overflow and that an Error, if one comes, names the layer.
    try {
        render(stack);
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("layer 0 (text): ", 0), 0u) << e.what();
    }
}

// The committed designs and templates, and every input the fuzzers found, open and
// render or are refused with an Error; a template that opens comes back byte for byte
// through its design, as `template dump` and `template build` take it.
TEST(LayerValidation, FixturesAndFuzzFindingsOpenRenderAndRoundTrip) {
    for (const char* folder : {"template", "design", "fuzz/template", "fuzz/design"}) {
        const fs::path root = fixture(folder);
        // A folder that does not exist is skipped, so the test also runs where a set of inputs is
        // absent.
        if (!fs::exists(root)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".md") {
                continue;
            }
            SCOPED_TRACE(entry.path().string());
            const Bytes data = readBytes(entry.path().string());
            // True for "template" and "fuzz/template" alike; the folder, not the file's extension,
            // picks the reader.
            const bool isTemplate = std::string(folder).ends_with("template");
            LayerStack stack;
            try {
                // The design text is built from a pointer and a length, so a zero byte inside a
                // fuzz input does not cut it short.
                stack = isTemplate
                            ? parseTemplate(data, std::nullopt)
                            : parseDesignJson(
                                  {reinterpret_cast<const char*>(data.data()), data.size()}, "/d");
            } catch (const Error&) {
                // Only fuzz inputs may be refused; a committed seed that no longer opens is a
                // failure. Either way there is nothing to draw, so the loop moves on.
                EXPECT_TRUE(std::string(folder).starts_with("fuzz/")) << "a seed is refused";
                continue;
            }
            if (isTemplate) {
                // Any template that opens gives a design that opens. Arbitrary bytes come
                // back normalised (line breaks, text that is no UTF-8), so only the seeds,
                // which the program made, come back byte for byte.
                const LayerStack back = parseDesignJson(designJson(stack), "/d");
                if (!std::string(folder).starts_with("fuzz/")) {
                    EXPECT_EQ(templateBytes(back), data);
                }
            }
            givePictures(stack);
            try {
                // The picture is thrown away and a refusal is accepted. This step looks for
                // crashes, undefined behaviour and exceptions other than Error.
                render(stack);
            } catch (const Error&) {
            }
        }
    }
}
