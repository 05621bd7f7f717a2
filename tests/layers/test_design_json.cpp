/*
 * Checks that a design in JSON and a stack of layers turn into each other without loss, and that
 * bad input is refused with an exact message. Small helpers wrap layer objects into a document,
 * catch the refusal text and cast a layer to its concrete type. The tests first read JSON into
 * layers, then go through refusals and file names, then write stacks out and read them back, also
 * by way of the binary template. The last one ties the padding runs of the record layouts to the
 * members of the settings records.
 */
#include "SampleStack.h"
#include "layers/DesignJson.h"
#include "layers/FrameLayer.h"
#include "layers/ImageLayer.h"
#include "layers/RecordLayout.h"
#include "layers/SimpleLayers.h"
#include "layers/TemplateFile.h"
#include "layers/TextLayer.h"
#include "platform/Error.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// The argument is the inside of the array, so objects separated by commas become a stack in that
// order. Relative file names are resolved against the folder.
LayerStack parse(const std::string& layers, const std::string& folder = "/designs") {
    return parseDesignJson("{\"layers\": [" + layers + "]}", folder);
}

// Returns the message instead of throwing, so a test can compare it as text. A document that is
// let through gives "(accepted)", which matches no expected message and so fails visibly.
// Exceptions other than Error pass through and fail the test themselves.
std::string refusal(const std::string& json) {
    try {
        parseDesignJson(json, "/designs");
    } catch (const Error& e) {
        return e.what();
    }
    return "(accepted)";
}

// The cast is to a reference, so a layer of another kind throws std::bad_cast rather than giving a
// null pointer. The result refers into the stack, which has to outlive it.
template <typename Layer> const Layer& layerAt(const LayerStack& stack, std::size_t index) {
    return dynamic_cast<const Layer&>(*stack.at(index));
}

} // namespace

TEST(DesignJson, KeysLeftOutKeepANewLayersValues) {
    const LayerStack stack = parse(R"({"kind": "text"}, {"kind": "image"}, {"kind": "frame"},
                                      {"kind": "crop"}, {"kind": "resize"}, {"kind": "rename"})");
    LayerStack fresh;
    // The fresh stack follows the order of recordLayouts(), so the JSON above must list the kinds
    // in that same order. A new kind has to be added there too, or the two stacks differ.
    for (const RecordLayout& layout : recordLayouts()) {
        fresh.push_back(makeLayer(layout.kind));
    }
    expectSameStack(stack, fresh);
    // Fixed values back up the comparison: if a default in makeLayer() changed, both stacks could
    // change together and still match.
    EXPECT_TRUE(stack[0]->Enabled);
    EXPECT_EQ(layerAt<TTextLayer>(stack, 0).Settings.CenterX, 0.5);
    EXPECT_EQ(layerAt<TTextLayer>(stack, 0).FontName, "Arial");
    EXPECT_EQ(layerAt<TNameLayer>(stack, 5).ExtensionPattern, "*");
    // The percentage is optional, and a key left out leaves it empty rather than at some number.
    EXPECT_FALSE(layerAt<TResizeLayer>(stack, 4).WidthPercent.has_value());
}

TEST(DesignJson, ReadsEachSpellingOfAValue) {
    const LayerStack stack = parse(R"(
        {"kind": "text", "Enabled": false, "Lines": ["a", "水印"], "TextColor": "#FF8000",
         "ShadowColor": 65280, "Bold": true, "Italic": 1, "AlignLeft": 0, "CenterX": 0.75,
         "padding": {"9": [1, 2, 3]}},
        {"kind": "frame", "DiamondPoints": [1, 2, 3, 4, 5, 6, 7, 8, 9, -10],
         "PatternOffsetX": -10000, "LineColor1": "#0a0B0c"},
        {"kind": "resize", "WidthPercent": 50, "HeightPercent": 12.5},
        {"kind": "rename", "StartLetter": "B"},
        {"kind": "rename", "StartLetter": 0},
        {"kind": "image", "Anchor": "LeftUp", "Margin": 0.025},
        {"kind": "text", "Anchor": "Center"})");
    const auto& text = layerAt<TTextLayer>(stack, 0);
    EXPECT_FALSE(text.Enabled);
    EXPECT_EQ(text.Lines, (std::vector<std::string>{"a", "水印"}));
    // "#FF8000" reads red, green, blue, but the stored number has blue on top: FF goes to the low
    // byte, 80 to the middle and 00 above, giving 0x0080FF.
    EXPECT_EQ(text.Settings.TextColor, 0x0080FFu); // red in the low byte
    // A plain integer is taken as the stored number: 65280 is 0x00FF00.
    EXPECT_EQ(text.Settings.ShadowColor, 0x00FF00u);
    // Bold was given as true and Italic as 1, and both are stored as 1; AlignLeft shows that 0 is
    // accepted for false.
    EXPECT_EQ(text.Settings.Bold, 1);
    EXPECT_EQ(text.Settings.Italic, 1);
    EXPECT_EQ(text.Settings.AlignLeft, 0);
    EXPECT_EQ(text.Settings.CenterX, 0.75);
    // The key "9" is the byte offset of a padding run within the record, here padding1 with its
    // three bytes.
    EXPECT_EQ(text.Settings.padding1[0], 1);
    EXPECT_EQ(text.Settings.padding1[2], 3);
    const auto& frame = layerAt<TFrameLayer>(stack, 1);
    EXPECT_EQ(frame.Settings.DiamondPoints[9], -10);
    EXPECT_EQ(frame.Settings.PatternOffsetX, -10000);
    // Hex digits may mix upper and lower case; 0a is the red part and ends up in the low byte.
    EXPECT_EQ(frame.Settings.LineColor1, 0x0C0B0Au);
    EXPECT_EQ(layerAt<TResizeLayer>(stack, 2).WidthPercent, 50.0);
    EXPECT_EQ(layerAt<TResizeLayer>(stack, 2).HeightPercent, 12.5);
    // A string gives the code of its character, and a number is the code itself, which is how
    // layer 4 can ask for 0.
    EXPECT_EQ(layerAt<TNameLayer>(stack, 3).Settings.StartLetter, 'B');
    EXPECT_EQ(layerAt<TNameLayer>(stack, 4).Settings.StartLetter, 0);
    EXPECT_EQ(layerAt<TImageLayer>(stack, 5).Anchor, anLeftUp);
    EXPECT_EQ(layerAt<TImageLayer>(stack, 5).Margin, 0.025);
    EXPECT_EQ(layerAt<TTextLayer>(stack, 6).Anchor, anCenter);
    // A missing anchor is a value of its own, not the same as the "Center" spelled out in layer 6.
    EXPECT_EQ(text.Anchor, anNone); // none: placed by its centre
    EXPECT_EQ(text.Margin, 0);
}

TEST(DesignJson, RefusalsNameTheLayerAndTheKey) {
    struct Case {
        std::string json;
        std::string message;
    };
    // The body is pasted in unchecked, so a case can hold something that is no layer at all, such
    // as a bare 3.
    const auto layer = [](const std::string& body) { return "{\"layers\": [" + body + "]}"; };
    // Whole messages are compared, so a change of wording or quoting in the parser has to be made
    // here too. Layers count from 0: the Alpha of 300 stands in the third object and is reported
    // as layer 2. Type is judged before range, so 1.5 is a type error although it lies within
    // 0..255. Values are quoted as given, and 3000000000 must be range-checked before any
    // narrowing to a signed 32-bit number, which could not hold it.
    const Case cases[] = {
        // unknown keys
        {layer(R"({"kind": "image", "Alhpa": 1})"), R"(layer 0 (image): unknown key "Alhpa")"},
        {layer(R"({"kind": "crop", "FileName": "a.png"})"),
         R"(layer 0 (crop): unknown key "FileName")"},
        {layer(R"({"kind": "text", "WidthPercent": 50})"),
         R"(layer 0 (text): unknown key "WidthPercent")"},
        {R"({"layers": [], "version": 2})",
         R"(unknown key "version": a design holds only "layers" and "paths")"},
        {R"({"layers": [], "paths": "wherever"})",
         R"("paths" must be "as stored" or "relative to the design", got "wherever")"},
        // wrong types
        {layer(R"({"kind": "text", "Alpha": "high"})"),
         R"(layer 0 (text): "Alpha" must be an integer, got "high")"},
        {layer(R"({"kind": "text", "Alpha": 1.5})"),
         R"(layer 0 (text): "Alpha" must be an integer, got 1.5)"},
        {layer(R"({"kind": "text", "Tile": 2})"),
         R"(layer 0 (text): "Tile" must be true or false, got 2)"},
        {layer(R"({"kind": "text", "Enabled": "yes"})"),
         R"(layer 0 (text): "Enabled" must be true or false, got "yes")"},
        {layer(R"({"kind": "text", "CenterX": "0.5"})"),
         R"(layer 0 (text): "CenterX" must be a number, got "0.5")"},
        {layer(R"({"kind": "text", "CenterX": "NaN"})"),
         R"(layer 0 (text): "CenterX" must be a number, got "NaN")"},
        {layer(R"({"kind": "text", "Lines": "one line"})"),
         R"(layer 0 (text): "Lines" must be an array of strings, got "one line")"},
        {layer(R"({"kind": "text", "Lines": ["a", 2]})"),
         R"(layer 0 (text): "Lines" must be an array of strings, got ["a",2])"},
        {layer(R"({"kind": "text", "Lines": ["a\nb"]})"),
         R"(layer 0 (text): "Lines" must hold one line per string, without line breaks, got "a\nb")"},
        {layer(R"({"kind": "text", "FontName": null})"),
         R"(layer 0 (text): "FontName" must be a string, got null)"},
        {layer(R"({"kind": "text", "TextColor": "red"})"),
         R"(layer 0 (text): "TextColor" must be a colour, an integer or "#RRGGBB", got "red")"},
        {layer(R"({"kind": "text", "TextColor": "#12345G"})"),
         R"(layer 0 (text): "TextColor" must be a colour, an integer or "#RRGGBB", got "#12345G")"},
        {layer(R"({"kind": "frame", "DiamondPoints": [1, 2]})"),
         R"(layer 0 (frame): "DiamondPoints" must be an array of 10 integers, got [1,2])"},
        {layer(R"({"kind": "frame", "DiamondPoints": [1, 2, 3, 4, 5, 6, 7, 8, 9, 0.5]})"),
         R"(layer 0 (frame): "DiamondPoints[9]" must be an integer, got 0.5)"},
        {layer(R"({"kind": "rename", "StartLetter": "AB"})"),
         R"(layer 0 (rename): "StartLetter" must be one ASCII character or 0..255, got "AB")"},
        {layer(R"({"kind": "text", "padding": {"5": [1]}})"),
         R"(layer 0 (text): "padding.5" is not padding of the record (padding starts at 9, 33, 71, 94, 109, 116))"},
        {layer(R"({"kind": "text", "padding": {"9": [1, 2]}})"),
         R"(layer 0 (text): "padding.9" must be an array of 3 bytes, got [1,2])"},
        // out of range
        {layer(R"({"kind": "text"}, {"kind": "crop"}, {"kind": "text", "Alpha": 300})"),
         R"(layer 2 (text): "Alpha" must be 0..255, got 300)"},
        {layer(R"({"kind": "text", "Angle": -1})"),
         R"(layer 0 (text): "Angle" must be 0..360, got -1)"},
        {layer(R"({"kind": "text", "TextColor": -1})"),
         R"(layer 0 (text): "TextColor" must be 0..4294967295, got -1)"},
        {layer(R"({"kind": "text", "FontWidth": 3000000000})"),
         R"(layer 0 (text): "FontWidth" must be 0..10000, got 3000000000)"},
        {layer(R"({"kind": "image", "WidthPercent": 0})"),
         R"(layer 0 (image): "WidthPercent" must be 1..500, got 0)"},
        {layer(R"({"kind": "frame", "Shape": 3})"),
         R"(layer 0 (frame): "Shape" must be 0..2, got 3)"},
        {layer(R"({"kind": "frame", "PatternOffsetY": 10001})"),
         R"(layer 0 (frame): "PatternOffsetY" must be -10000..10000, got 10001)"},
        {layer(R"({"kind": "crop", "RightPercent": 100.5})"),
         R"(layer 0 (crop): "RightPercent" must be 0..100, got 100.5)"},
        {layer(R"({"kind": "resize", "NewWidth": 9000})"),
         R"(layer 0 (resize): "NewWidth" must be -1..8888, got 9000)"},
        {layer(R"({"kind": "resize", "HeightPercent": 1000})"),
         R"(layer 0 (resize): "HeightPercent" must be 1..999, got 1000)"},
        {layer(R"({"kind": "rename", "CaseMode": 7})"),
         R"(layer 0 (rename): "CaseMode" must be 0..6, got 7)"},
        {layer(R"({"kind": "text", "padding": {"9": [0, 256, 0]}})"),
         R"(layer 0 (text): "padding.9" must be 0..255, got 256)"},
        // placement
        {layer(R"({"kind": "text", "Anchor": "BottomRight"})"),
         R"(layer 0 (text): "Anchor" must be one of Center, Up, RightUp, Right, RightDown, Down, LeftDown, Left, LeftUp, got "BottomRight")"},
        {layer(R"({"kind": "image", "Anchor": 4})"),
         R"(layer 0 (image): "Anchor" must be one of Center, Up, RightUp, Right, RightDown, Down, LeftDown, Left, LeftUp, got 4)"},
        {layer(R"({"kind": "image", "Margin": 0.6})"),
         R"(layer 0 (image): "Margin" must be 0..0.5, got 0.6)"},
        {layer(R"({"kind": "text", "Margin": -0.1})"),
         R"(layer 0 (text): "Margin" must be 0..0.5, got -0.1)"},
        {layer(R"({"kind": "frame", "Anchor": "Up"})"), R"(layer 0 (frame): unknown key "Anchor")"},
        // kinds and shape
        {layer(R"({"kind": "blur"})"),
         R"(layer 0: "kind" must be one of text, image, frame, crop, resize, rename, got "blur")"},
        {layer(R"({"kind": 0})"),
         R"(layer 0: "kind" must be one of text, image, frame, crop, resize, rename, got 0)"},
        {layer(R"({"Alpha": 3})"),
         R"(layer 0: "kind" is missing (one of text, image, frame, crop, resize, rename))"},
        {layer("3"), "layer 0: must be an object, got 3"},
        {"[]", R"(a design is a JSON object holding "layers")"},
        {"{}", R"("layers" is missing)"},
        {R"({"layers": {}})", R"("layers" must be an array, got {})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.json), c.message) << c.json;
    }
    // rfind with position 0 returns 0 exactly when the message starts with the given text. Column
    // and parser details after it are left open; the line is 2 because one line break precedes the
    // stray comma.
    EXPECT_EQ(refusal("{\"layers\": [\n  {\"kind\": \"text\",}\n]}")
                  .rfind("not valid JSON at line 2, column ", 0),
              0u);
}

TEST(DesignJson, RelativeFileNamesAreTakenFromTheDesignsFolder) {
    const LayerStack stack = parse(R"(
        {"kind": "image", "FileName": "logo.png"},
        {"kind": "frame", "TextureFile": "../textures/./oak.jpg", "PatternFile": "/srv/gold.kvo"},
        {"kind": "image", "FileName": ""})",
                                   "/home/me/designs");
    // The folder is put in front of a relative name, and "." and ".." are then worked out:
    // "/home/me/designs" with "../textures/./oak.jpg" becomes "/home/me/textures/oak.jpg". The
    // absolute PatternFile is left as it is.
    EXPECT_EQ(layerAt<TImageLayer>(stack, 0).FileName, "/home/me/designs/logo.png");
    EXPECT_EQ(layerAt<TFrameLayer>(stack, 1).TextureFile, "/home/me/textures/oak.jpg");
    EXPECT_EQ(layerAt<TFrameLayer>(stack, 1).PatternFile, "/srv/gold.kvo");
    // An empty name has to stay empty, since joining it would yield the folder itself.
    EXPECT_EQ(layerAt<TImageLayer>(stack, 2).FileName, "");
}

TEST(DesignJson, WriterAndReaderAgreeOnEveryField) {
    LayerStack original = sampleStack();
    // This text is made before the stack is changed further down, because the checks that "Anchor"
    // and "Margin" are absent need the unchanged sample.
    const std::string json = designJson(original);
    expectSameStack(parseDesignJson(json, "/elsewhere"), original);

    // JSON -> template -> JSON -> template gives the same template.
    const Bytes bytes = templateBytes(original);
    const LayerStack back = parseDesignJson(designJson(parseTemplate(bytes, std::nullopt)), "/x");
    // Comparing the written bytes holds the result to the template format itself, not just to the
    // fields a comparison of stacks looks at.
    EXPECT_EQ(templateBytes(back), bytes);

    // Only a layer that has them writes an anchor or a margin: a template's dump is as
    // it always was.
    EXPECT_EQ(json.find("\"Anchor\""), std::string::npos);
    EXPECT_EQ(json.find("\"Margin\""), std::string::npos);

    // What only a design holds survives a design.
    original[0]->Enabled = false;
    // The reference casts throw if sampleStack() stops having a text layer at 0, an image at 1 and
    // a resize at 4, so its order matters here.
    dynamic_cast<TResizeLayer&>(*original[4]).HeightPercent = 33.3;
    dynamic_cast<TTextLayer&>(*original[0]).Anchor = anRightDown;
    dynamic_cast<TTextLayer&>(*original[0]).Margin = 0.04;
    dynamic_cast<TImageLayer&>(*original[1]).Anchor = anDown;
    const std::string full = designJson(original);
    EXPECT_NE(full.find(R"("Anchor": "RightDown")"), std::string::npos);
    EXPECT_NE(full.find(R"("Margin": 0.04)"), std::string::npos);
    expectSameStack(parseDesignJson(full, "/x"), original);
    // An empty stack still writes its "layers" key, which the reader requires, and the text ends
    // with a line break.
    EXPECT_EQ(designJson(LayerStack{}), "{\n  \"layers\": []\n}\n");
}

TEST(DesignJson, WriterSpellsValuesForPeople) {
    const std::string json = designJson(sampleStack());
    // The pieces are searched for as text, so spacing and arrays kept on one line count too.
    // 4278190095 is 0xFF00000F, whose top byte would be lost in six hex digits.
    // 0.30000000000000004 needs all its digits, since 0.3 reads back as a different double. Of the
    // six padding runs in a text record only those at 9 and 116 are written here.
    for (const char* expected : {
             R"("kind": "text")",
             R"("Lines": ["© Лумиграф 2024", "", "水印 {FileName}"])",
             R"("TextColor": "#563412")",        // 0x123456: red 0x56 in the low byte
             R"("BackgroundColor": 4278190095)", // a high byte has no #RRGGBB form
             R"("padding": {"9": [0, 204, 0], "116": [0, 0, 0, 127]})",
             R"("CenterY": 0.30000000000000004)",
             R"("AutoAspect": 0.3333333333333333)",
             R"("Tile": true)",
             R"("DiamondPoints": [-20, -9, 2, 13, 24, 35, 46, 57, 68, 79])",
             R"("StartLetter": "B")",
         }) {
        EXPECT_NE(json.find(expected), std::string::npos) << expected;
    }
    LayerStack odd;
    auto crop = std::make_unique<TCropLayer>();
    // JSON has no number for NaN, so the writer puts it down as a string and keeps the value
    // visible instead of producing invalid JSON. PercentMode 2 likewise shows up as the number it
    // holds, not as true.
    crop->Settings.LeftPercent = std::nan("");
    crop->Settings.PercentMode = 2;
    odd.push_back(std::move(crop));
    const std::string oddJson = designJson(odd);
    EXPECT_NE(oddJson.find(R"("LeftPercent": "NaN")"), std::string::npos);
    EXPECT_NE(oddJson.find(R"("PercentMode": 2)"), std::string::npos);
    // Such a dump can be looked at but not loaded: the reader wants a number and refuses the
    // string, naming the key.
    EXPECT_EQ(refusal(oddJson), R"(layer 0 (crop): "LeftPercent" must be a number, got "NaN")");
}

TEST(RecordLayout, PaddingIsExactlyTheRecordsPaddingMembers) {
    // Turns a layout's padding list into pairs of offset and size, which compare and print
    // directly. The kind must have a layout, because the returned pointer is followed without a
    // check.
    const auto runs = [](TLayerKind kind) {
        std::vector<std::pair<std::size_t, std::size_t>> result;
        for (const PaddingRun& run : layoutOfKind(kind)->padding) {
            result.emplace_back(run.offset, run.size);
        }
        return result;
    };
// Takes offset and size from the record type itself, so moving or resizing a padding member
// without updating the layout table makes the test fail.
#define PAD(record, member)                                                                        \
    std::pair {                                                                                    \
        offsetof(record, member), sizeof(record::member)                                           \
    }
    using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
    // The vectors are compared in order, so the layout must list its runs as written here, and a
    // padding member added to a record needs an entry both there and here. For the text record the
    // offsets are the 9, 33, 71, 94, 109 and 116 that the refusal message lists.
    EXPECT_EQ(runs(lkText), (Runs{PAD(TTextSettings, padding1), PAD(TTextSettings, padding2),
                                  PAD(TTextSettings, padding3), PAD(TTextSettings, padding4),
                                  PAD(TTextSettings, padding5), PAD(TTextSettings, padding6)}));
    EXPECT_EQ(runs(lkImage), (Runs{PAD(TImageSettings, padding1), PAD(TImageSettings, padding2),
                                   PAD(TImageSettings, padding3), PAD(TImageSettings, padding4)}));
    EXPECT_EQ(runs(lkFrame), (Runs{PAD(TFrameSettings, padding1), PAD(TFrameSettings, padding2),
                                   PAD(TFrameSettings, padding3)}));
    EXPECT_EQ(runs(lkCrop), (Runs{PAD(TCropSettings, padding)}));
    EXPECT_EQ(runs(lkResize), (Runs{PAD(TResizeSettings, padding)}));
    EXPECT_EQ(runs(lkRename),
              (Runs{PAD(TRenameSettings, padding1), PAD(TRenameSettings, padding2)}));
#undef PAD
}
