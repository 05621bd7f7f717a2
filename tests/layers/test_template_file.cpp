/*
 * Checks how watermark templates are written, read and refused, and how design files are opened
 * from disk. Expected bytes are built by hand with RawTemplate and compared with what
 * templateBytes writes, or passed to parseTemplate, whose layers are then looked at through
 * layerAt. Bad input goes through refusal, which turns the thrown Error into text, so the tests
 * pin the exact messages. Later tests go through real files in a TempDir, where loadDesignFile
 * picks the reader and decides which missing pictures matter. Many tests rely on the order of
 * kinds in sampleStack: text at 0, image at 1, frame at 2, resize at 4.
 */
#include "SampleStack.h"
#include "layers/DesignFile.h"
#include "layers/FrameLayer.h"
#include "layers/ImageLayer.h"
#include "layers/SimpleLayers.h"
#include "layers/TemplateFile.h"
#include "layers/TemplatePaths.h"
#include "layers/TextLayer.h"
#include "platform/AppFolder.h"
#include "platform/Error.h"
#include "support/TestSupport.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::test;

namespace {

// Template bytes put together item by item, as the file format describes them,
// independently of the writer under test.
class RawTemplate {
public:
    // The header is a fixed field of 50 bytes without a length in front. The default text has 27
    // characters, so 23 spaces follow it; a header longer than 50 would be cut.
    explicit RawTemplate(std::string header = "Lumigraf Watermark Template") {
        header.resize(50, ' ');
        raw(header.data(), header.size());
    }
    // Writes the lowest byte first whatever the host's byte order: 999 is 0x3E7 and becomes E7 03
    // 00 00. The cast to unsigned comes before the shift so that negative values work too: -1
    // gives four FF bytes, which the damage tests need.
    RawTemplate& int32(std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            m_bytes.push_back(
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        }
        return *this;
    }
    // Appends the bytes as they are, with no length. That lets a test state one size and deliver
    // another.
    RawTemplate& raw(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return *this;
    }
    // The length counts bytes, not characters, and no terminator follows: "Arial" becomes 05 00 00
    // 00 and five bytes.
    RawTemplate& string(const std::string& text) {
        int32(static_cast<std::int32_t>(text.size()));
        return raw(text.data(), text.size());
    }
    // An entry starts with its kind and the size of its settings, then the settings struct as it
    // lies in memory. The struct's layout therefore is the file's layout: reordering or resizing a
    // field changes the format.
    template <typename Record> RawTemplate& record(std::int32_t kind, const Record& settings) {
        int32(kind);
        int32(sizeof settings);
        return raw(&settings, sizeof settings);
    }
    // The length is in bytes, two for each UTF-16 unit, with the low byte of a unit first. A
    // character that needs a surrogate pair counts as four bytes.
    RawTemplate& utf16(const std::u16string& text) {
        int32(static_cast<std::int32_t>(2 * text.size()));
        for (const char16_t unit : text) {
            m_bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            m_bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        return *this;
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Gives the message of the Error that parsing throws. Accepted bytes give "(accepted)", so a
// comparison with the expected message fails readably. An exception of another type is not caught
// here and fails the test by itself.
std::string refusal(const Bytes& bytes) {
    try {
        parseTemplate(bytes, std::nullopt);
    } catch (const Error& e) {
        return e.what();
    }
    return "(accepted)";
}

// Casting to a reference throws std::bad_cast if the layer at that index has another kind, so a
// wrong kind fails the test instead of giving a null pointer. The result refers into the stack and
// is valid only as long as the stack lives.
template <typename Layer> const Layer& layerAt(const LayerStack& stack, std::size_t index) {
    return dynamic_cast<const Layer&>(*stack.at(index));
}

} // namespace

// Comparing fields alone would miss bytes the reader drops, and comparing bytes alone would miss a
// mistake that reader and writer share, so both are checked. A program folder is given while
// reading, yet the stack must come back equal, so the sample must not hold a path that relocation
// would change.
TEST(TemplateFile, EveryKindRoundTripsByteForByteAndFieldForField) {
    const LayerStack original = sampleStack();
    const Bytes bytes = templateBytes(original);
    const LayerStack read = parseTemplate(bytes, "/opt/lumigraf/");
    expectSameStack(read, original);
    EXPECT_EQ(templateBytes(read), bytes);

    TempDir dir;
    // The same trip through the disk: the saved file must hold exactly the bytes templateBytes
    // gives, with nothing added around them.
    saveTemplate(original, dir.file("mark.WTL"));
    EXPECT_EQ(readBytes(dir.file("mark.WTL")), bytes);
    expectSameStack(readTemplateFile(dir.file("mark.WTL"), std::nullopt), original);
}

TEST(TemplateFile, WriterLaysTheFileOutItemByItem) {
    LayerStack stack;
    auto text = std::make_unique<TTextLayer>();
    // Lines are UTF-8 in memory. The second one takes two bytes there but a single UTF-16 unit,
    // 042F, in the file, so a writer that copied bytes would be caught.
    text->Lines = {"Ab", "Я"};
    text->FontName = "Arial";
    text->Settings.FontIndex = 5;
    stack.push_back(std::move(text));
    auto rename = std::make_unique<TNameLayer>();
    rename->NamePattern = "P##";
    stack.push_back(std::move(rename));

    RawTemplate expected;
    // The number of entries comes straight after the header, before the first entry.
    expected.int32(2);
    TTextSettings textRecord;
    textRecord.FontIndex = 5;
    // After its record a text entry repeats the font index, then gives the font name and the text.
    // Each line is closed by CR LF, the last one too: 2 + 2 + 1 + 2 = 7 units, so the stored
    // length is 14.
    expected.record(lkText, textRecord).int32(5).string("Arial").utf16(u"Ab\r\n\u042F\r\n");
    // Only NamePattern was set above. The second string, "*", is what the writer has to give for a
    // rename layer that is otherwise left at its defaults.
    expected.record(lkRename, TRenameSettings{}).string("P##").string("*");
    EXPECT_EQ(templateBytes(stack), expected.bytes());
}

TEST(TemplateFile, HandMadeTemplateMovesShippedPicturesIntoTheProgramFolder) {
    RawTemplate file;
    file.int32(3);
    file.record(lkImage, TImageSettings{})
        .string(R"(C:\Program Files\Old\Example\Animals\cat.png)");
    // This path must stay although its shape fits: "example" is in lower case, and the folder name
    // is matched with its case.
    file.record(lkImage, TImageSettings{}).string(R"(D:\Photos\example\Logos\own.png)");
    // A frame entry carries two strings after its record, the texture first and the pattern
    // second. Both are relocated, each by its own folder name.
    file.record(lkFrame, TFrameSettings{})
        .string(R"(C:\Program Files\Old\Texture\wood.jpg)")
        .string(R"(C:\Program Files\Old\pattern\gold 01.kvo)");

    const LayerStack stack = parseTemplate(file.bytes(), "/opt/lumigraf/");
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(layerAt<TImageLayer>(stack, 0).FileName, "/opt/lumigraf/Example/Animals/cat.png");
    EXPECT_EQ(layerAt<TImageLayer>(stack, 1).FileName, R"(D:\Photos\example\Logos\own.png)");
    EXPECT_EQ(layerAt<TFrameLayer>(stack, 2).TextureFile, "/opt/lumigraf/Texture/wood.jpg");
    EXPECT_EQ(layerAt<TFrameLayer>(stack, 2).PatternFile, "/opt/lumigraf/pattern/gold 01.kvo");

    // Without a program folder the paths stay as stored.
    const LayerStack stored = parseTemplate(file.bytes(), std::nullopt);
    EXPECT_EQ(layerAt<TImageLayer>(stored, 0).FileName,
              R"(C:\Program Files\Old\Example\Animals\cat.png)");
}

TEST(TemplatePaths, OnlyPathsInTheProgramsOwnFoldersMove) {
    using Relocate = std::string (*)(const std::string&, const std::string&);
    struct Case {
        Relocate relocate;
        std::string path;
        std::string expected;
    };
    // Marks a path that must come back unchanged: the loop below compares with the input path when
    // the expected one is empty.
    const std::string keep;
    // An image moves only as Example, one category folder, then the file; textures and patterns
    // sit directly in their folder. Both kinds of slash separate, even mixed in one path, and the
    // result has forward slashes. A separator must stand before the folder name, which is why
    // "\Example\People\a.png" moves and "Example\People\a.png" does not.
    const Case cases[] = {
        {relocateImagePath, "/usr/share/old/Example/People/a.png", "/app/Example/People/a.png"},
        {relocateImagePath, R"(C:\x\Example\People/a.png)", "/app/Example/People/a.png"},
        {relocateImagePath, R"(\Example\People\a.png)", "/app/Example/People/a.png"},
        {relocateImagePath, R"(Example\People\a.png)", keep},      // too few separators
        {relocateImagePath, R"(C:\x\EXAMPLE\People\a.png)", keep}, // case counts
        {relocateImagePath, R"(C:\Example\a.png)", keep},          // not in a category
        {relocateImagePath, "/home/me/Example/a/b/c.png", keep},   // not directly below
        {relocateTexturePath, R"(C:\x\Texture\wood.jpg)", "/app/Texture/wood.jpg"},
        {relocateTexturePath, "/Texture/wood.jpg", "/app/Texture/wood.jpg"},
        {relocateTexturePath, R"(Texture\wood.jpg)", keep},
        {relocateTexturePath, R"(C:\x\Texture\more\wood.jpg)", keep},
        {relocateTexturePath, R"(C:\x\texture\wood.jpg)", keep},
        {relocatePatternPath, R"(C:\x\pattern\p1.kvo)", "/app/pattern/p1.kvo"},
        {relocatePatternPath, R"(C:\x\Pattern\p1.kvo)", keep},
        {relocatePatternPath, "", keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.relocate(c.path, "/app/"), c.expected.empty() ? c.path : c.expected);
    }
    // A program folder given without its trailing separator gets one.
    EXPECT_EQ(relocatePatternPath(R"(C:\x\pattern\p1.kvo)", "/app"), "/app/pattern/p1.kvo");
}

TEST(TemplateFile, RecordsFontIndexWinsOverTheSeparateCopy) {
    TTextSettings settings;
    settings.FontIndex = 3;
    RawTemplate file;
    // The two copies of the index disagree on purpose, 3 in the record and 7 behind it. The writer
    // stores the same number in both places, so only a handmade file can show which one the reader
    // takes.
    file.int32(1).record(lkText, settings).int32(7).string("Arial").utf16(u"x\r\n");
    const LayerStack stack = parseTemplate(file.bytes(), std::nullopt);
    EXPECT_EQ(layerAt<TTextLayer>(stack, 0).Settings.FontIndex, 3);
}

TEST(TemplateFile, TextSplitsAtEveryKindOfLineBreak) {
    struct Case {
        std::u16string text;
        std::vector<std::string> lines;
    };
    // CR LF, LF and CR each end a line, and CR LF counts once. A final break closes the last line
    // without opening another, so "a\nb\rc\r\n\r\n" gives a, b, c and one empty line. Text after
    // the last break is still a line, as the b in "a\r\nb" shows.
    const Case cases[] = {
        {u"", {}},
        {u"\r\n", {""}},
        {u"a\r\nb", {"a", "b"}},
        {u"a\nb\rc\r\n\r\n", {"a", "b", "c", ""}},
        {u"\u4E2D\U0001F600\r\n", {"中😀"}},
    };
    for (const Case& c : cases) {
        RawTemplate file;
        file.int32(1).record(lkText, TTextSettings{}).int32(0).string("Arial").utf16(c.text);
        // The parsed stack is a temporary that lives until the comparison is done, so the
        // reference from layerAt is still valid here.
        EXPECT_EQ(layerAt<TTextLayer>(parseTemplate(file.bytes(), std::nullopt), 0).Lines, c.lines);
    }
}

TEST(TemplateFile, RefusesAFileWithAnotherHeaderInTheProgramsWords) {
    const Bytes good = templateBytes(sampleStack());
    // The header must match in case and in full: the "!" takes the place of the first padding
    // space. A file of 49 bytes, one short of the header, and an empty one get the same answer as
    // a foreign file, not a message about damage.
    const Bytes cases[] = {
        RawTemplate("lumigraf watermark template").int32(0).bytes(),
        RawTemplate("LUMIGRAF WATERMARK TEMPLATE").int32(0).bytes(),
        RawTemplate("Lumigraf Watermark Template!").int32(0).bytes(),
        Bytes(good.begin(), good.begin() + 49),
        Bytes{},
    };
    for (const Bytes& bytes : cases) {
        EXPECT_EQ(refusal(bytes), kNotATemplate);
    }
    TempDir dir;
    // Opened from disk, the message is still the bare sentence, without the path that stands
    // before the messages for damaged files.
    writeBytes(dir.file("other.wtl"), cases[0]);
    try {
        loadDesignFile(dir.file("other.wtl"));
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), kNotATemplate);
    }
}

TEST(TemplateFile, RefusesDamagedFilesSayingWhatAndWhere) {
    // Serves as a source of filler bytes for several cases below, which copy 16 or 20 bytes of it
    // where the content does not matter.
    TTextSettings text;
    // Writes only the header and the count, despite its name; each case appends its entries,
    // complete or broken.
    const auto withEntry = [](std::int32_t count) {
        RawTemplate file;
        file.int32(count);
        return file;
    };
    struct Case {
        Bytes bytes;
        std::string message;
    };
    // Each case breaks one thing. With a count of 1000000, only 4 + 4 + 16 = 24 bytes of entries
    // follow, so the count is refused against the file's size. The text record claiming 124 bytes
    // really has 124 behind it, thanks to the extra int32(0); it is the mismatch with 120 that is
    // refused, not a shortage. The crop record does run short, with 20 of 56 bytes, and is named
    // as entry 1 because a whole entry precedes it.
    const Case cases[] = {
        {RawTemplate().bytes(), "the file ends inside the layer count (4 bytes needed, 0 left)"},
        {RawTemplate().int32(-1).bytes(), "the layer count is negative (-1)"},
        {withEntry(1000000).record(lkResize, TResizeSettings{}).bytes(),
         "the layer count is 1000000 but the file has room for 1 at most"},
        {withEntry(1).int32(6).int32(16).raw(&text, 16).bytes(), "entry 0: unknown layer kind 6"},
        {withEntry(1).int32(-1).int32(16).raw(&text, 16).bytes(), "entry 0: unknown layer kind -1"},
        {withEntry(1).int32(lkText).int32(124).raw(&text, sizeof text).int32(0).bytes(),
         "entry 0 (text): the record size is 124, a text record has 120 bytes"},
        {withEntry(1).int32(lkResize).int32(20).raw(&text, 20).bytes(),
         "entry 0 (resize): the record size is 20, a resize record has 16 bytes"},
        {withEntry(1).record(lkImage, TImageSettings{}).int32(999).raw("abc", 3).bytes(),
         "entry 0 (image): the length of the file name, 999 bytes, runs past the end of the "
         "file (3 bytes left)"},
        {withEntry(1).record(lkImage, TImageSettings{}).int32(-4).bytes(),
         "entry 0 (image): the file name has a negative length (-4)"},
        {withEntry(1).record(lkText, text).int32(0).string("Arial").int32(3).raw("abc", 3).bytes(),
         "entry 0 (text): the text's length, 3 bytes, is odd for UTF-16"},
        {withEntry(2)
             .record(lkCrop, TCropSettings{})
             .int32(lkCrop)
             .int32(56)
             .raw(&text, 20)
             .bytes(),
         "entry 1 (crop): the file ends inside the settings record (56 bytes needed, 20 left)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.bytes), "damaged template: " + c.message);
    }
}

// One changed byte once made an image layer read past its blend table.
TEST(TemplateFile, RefusesAnOutOfRangeValueNamingFileLayerAndField) {
    TImageSettings image;
    // 456 is 0x01C8: a valid 200 (0xC8) whose second byte has become 1. The file's structure stays
    // sound, so only a check of the value itself can catch it.
    image.Alpha = 456;
    RawTemplate file;
    // The resize entry comes first so that the image is layer 1, which shows that the number in
    // the message is the layer's position, counted from 0.
    file.int32(2).record(lkResize, TResizeSettings{}).record(lkImage, image).string("logo.png");
    EXPECT_EQ(refusal(file.bytes()), R"(layer 1 (image): "Alpha" must be 0..255, got 456)");
    TempDir dir;
    writeBytes(dir.file("mark.WTL"), file.bytes());
    try {
        readTemplateFile(dir.file("mark.WTL"), std::nullopt);
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.what(),
                  dir.file("mark.WTL") + R"(: layer 1 (image): "Alpha" must be 0..255, got 456)");
    }
}

TEST(TemplateFile, RefusesEveryShortReadAndNamesTheEntry) {
    const LayerStack stack = sampleStack();
    const Bytes whole = templateBytes(stack);
    // Where each entry begins: cut points inside later entries must name them.
    std::vector<std::size_t> starts;
    // A template of the first n layers ends exactly where entry n begins in the whole file. For n
    // = 0 that is 50 + 4 = 54, and the last value is the length of the whole file, which the
    // search below needs as its end mark.
    for (std::size_t n = 0; n <= stack.size(); ++n) {
        LayerStack first;
        for (std::size_t k = 0; k < n; ++k) {
            first.push_back(stack[k]->clone());
        }
        starts.push_back(templateBytes(first).size());
    }
    // Cuts below 50 would hit the header and get the other message. From 50 to 53 they fall inside
    // the layer count. The full length is left out because it is not a short read.
    for (std::size_t cut = 50; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string message = refusal(Bytes(whole.begin(), whole.begin() + cut));
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the prefix.
        ASSERT_EQ(message.rfind("damaged template: ", 0), 0u) << message;
        // Cuts that leave the count plausible are reported at the entry they hit.
        if (message.find("layer count") == std::string::npos) {
            std::size_t entry = 0;
            // Finds the entry the cut falls in. A cut exactly at starts[1] leaves entry 0 whole
            // and nothing of entry 1, so entry 1 is expected. The loop cannot run off the end: the
            // last start is the full length, and cut is below it.
            while (starts[entry + 1] <= cut) {
                ++entry;
            }
            EXPECT_NE(message.find("entry " + std::to_string(entry)), std::string::npos) << message;
        }
    }
}

TEST(TemplateFile, AnEmptyListReadsAsNoLayers) {
    EXPECT_TRUE(parseTemplate(RawTemplate().int32(0).bytes(), std::nullopt).empty());
}

TEST(TemplateFile, WhatATemplateCannotHoldIsRefusedByName) {
    LayerStack stack = sampleStack();
    EXPECT_NO_THROW(checkTemplateCanHold(stack));
    // Disabling a layer is refused outright, while the fields changed further down are only
    // reported as losses.
    stack[2]->Enabled = false;
    EXPECT_THROW(
        {
            try {
                checkTemplateCanHold(stack);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(),
                             "layer 2 (frame): a template cannot hold \"Enabled\": false");
                // The inner handler checks the wording, then passes the exception on; without
                // this, EXPECT_THROW would see no exception and fail.
                throw;
            }
        },
        Error);
    stack[2]->Enabled = true;
    // What a template leaves out is said, a line for each, and does not refuse it.
    EXPECT_TRUE(templateLosses(stack).empty());
    // The resize layer is changed first but expected last: the losses are listed by layer
    // position, not by the order of the changes. Setting only WidthPercent still gives the one
    // line that names both percentages.
    dynamic_cast<TResizeLayer&>(*stack[4]).WidthPercent = 50;
    dynamic_cast<TTextLayer&>(*stack[0]).Anchor = anRightDown;
    dynamic_cast<TTextLayer&>(*stack[0]).Margin = 0.05;
    EXPECT_NO_THROW(checkTemplateCanHold(stack));
    EXPECT_EQ(
        templateLosses(stack),
        (std::vector<std::string>{
            R"(layer 0 (text): a template cannot hold "Anchor" (RightDown))",
            R"(layer 0 (text): a template cannot hold "Margin" (0.05))",
            R"(layer 4 (resize): a template cannot hold "WidthPercent" or "HeightPercent")"}));
}

// The last extension decides, so "b.wtl.json" is no template, and a bare "wtl" without a dot has
// no extension at all.
TEST(DesignFile, TemplatesAreKnownByTheirExtensionInAnyCase) {
    EXPECT_TRUE(isTemplatePath("a/b.WTL"));
    EXPECT_TRUE(isTemplatePath("b.wtl"));
    EXPECT_TRUE(isTemplatePath("b.Wtl"));
    EXPECT_FALSE(isTemplatePath("b.json"));
    EXPECT_FALSE(isTemplatePath("wtl"));
    EXPECT_FALSE(isTemplatePath("b.wtl.json"));
}

TEST(DesignFile, OpeningATemplateWhoseFilesAreGoneStillGivesItsLayers) {
    TempDir dir;
    LayerStack stack = sampleStack();
    // Points at a file that is never created. Opening must keep the name, so that saving again
    // would not lose it, and leave planes() null; code that draws an image has to expect that.
    dynamic_cast<TImageLayer&>(*stack[1]).FileName = dir.file("gone.png");
    saveTemplate(stack, dir.file("t.wtl"));
    const LayerStack opened = loadDesignFile(dir.file("t.wtl"));
    ASSERT_EQ(opened.size(), stack.size());
    EXPECT_EQ(layerAt<TImageLayer>(opened, 1).FileName, dir.file("gone.png"));
    EXPECT_EQ(layerAt<TImageLayer>(opened, 1).planes(), nullptr);
}

// Only a file that a layer names and draws with has to load; the editor's way of
// opening a design never refuses it for its files.
TEST(DesignFile, RequiredFilesAreThoseALayerNamesAndDrawsWith) {
    TempDir dir;
    const std::string design = dir.file("design.json");
    // Replaces the same design file each time, so a case must be written before it is loaded.
    const auto write = [&](const std::string& layer) {
        writeBytes(design, Bytes(layer.begin(), layer.end()));
    };
    // Each design has one reason not to need its file: the layer is disabled, its texture or
    // pattern is switched off, or no file is named for it. None of the named files exists, so a
    // check that ignored the reason would throw.
    const char* sound[] = {
        R"({"layers": [{"kind": "image", "FileName": "", "Enabled": false}]})",
        R"({"layers": [{"kind": "image", "FileName": "gone.png", "Enabled": false}]})",
        R"({"layers": [{"kind": "frame", "Texture": true, "TextureFile": ""}]})",
        R"({"layers": [{"kind": "frame", "Texture": false, "TextureFile": "gone.png"}]})",
        R"({"layers": [{"kind": "frame", "Pattern": false, "PatternFile": "gone.kvo"}]})",
        R"({"layers": [{"kind": "frame", "Pattern": true, "PatternFile": ""}]})",
    };
    for (const char* layers : sound) {
        write(layers);
        EXPECT_NO_THROW(loadDesignFile(design, LayerFiles::Require)) << layers;
    }
    // An image layer draws with a picture: naming none is no sound design to draw.
    write(R"({"layers": [{"kind": "image", "FileName": ""}]})");
    EXPECT_NO_THROW(loadDesignFile(design, LayerFiles::Load));
    EXPECT_THROW(loadDesignFile(design, LayerFiles::Require), LayerFileError);
    write(R"({"layers": [{"kind": "crop"},
                         {"kind": "frame", "Pattern": true, "PatternFile": "gone.kvo"}]})");
    EXPECT_NO_THROW(loadDesignFile(design, LayerFiles::Load));
    try {
        loadDesignFile(design, LayerFiles::Require);
        ADD_FAILURE() << "a missing pattern was accepted";
    } catch (const LayerFileError& e) {
        // The design says just "gone.kvo", and the message gives it inside the design's folder:
        // relative names are resolved from there. The crop layer in front makes the frame layer 1.
        EXPECT_EQ(std::string(e.what()),
                  "layer 1 (frame): " + dir.file("gone.kvo") + ": the file does not exist");
    }
}

TEST(DesignFile, ErrorsNameTheFile) {
    TempDir dir;
    const Bytes bytes = templateBytes(sampleStack());
    // 300 bytes keep the 50-byte header whole, so this is a damaged template, not a foreign file.
    // The sample's template has to be longer than that.
    writeBytes(dir.file("cut.wtl"), Bytes(bytes.begin(), bytes.begin() + 300));
    // Sound template bytes under a .json name must fail as well: the extension picks the reader,
    // not the content.
    writeBytes(dir.file("design.json"), bytes);
    for (const std::string name : {"cut.wtl", "design.json", "missing.json", "missing.wtl"}) {
        try {
            loadDesignFile(dir.file(name));
            ADD_FAILURE() << name << " accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(dir.file(name) + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(AppFolder, IsTheFolderOfTheRunningProgram) {
    const std::string folder = appFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The folder must end in a slash for this plain joining to work. The test program has to be
    // built under this name, or the check fails.
    EXPECT_TRUE(std::filesystem::exists(folder + "test_template_file"));
}
