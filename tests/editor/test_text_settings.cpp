/*
 * Drives the text settings dialog as a user would and checks that an edit reaches three places:
 * the values the dialog shows, the Settings of the selected text layer, and the render count. The
 * TEST_F cases share a fixture that supplies dialog, text, model, messages and renders. They
 * mostly commit a text layer first, change the dialog, then compare its values with the layer.
 * Case tables run in order on one dialog, so a row can build on the state left by the row before.
 * The plain TEST cases need no fixture and cover the default font, the text menu and the panel
 * number parsers.
 */
#include "TextPanelSupport.h"
#include "editor/panels/PanelNumbers.h"
#include "editor/panels/TextMenuItems.h"
#include "layers/TextMacros.h"

namespace lumigraf::editor::test {
namespace {

using TextSettingsTest = TextPanelTest;

// Preference beats list order: Liberation Sans wins in the second case although DejaVu Sans stands
// before it. An empty font list still yields the name Arial, so the dialog has a face to show even
// when no fonts are known.
TEST(TextSettingsFonts, TheDefaultFaceIsArialOrItsStandIn) {
    const struct {
        std::vector<std::string> fonts;
        std::string face;
    } cases[] = {
        {{"Arial", "DejaVu Sans", "Liberation Sans"}, "Arial"},
        {{"DejaVu Sans", "Liberation Sans"}, "Liberation Sans"},
        {{"DejaVu Sans", "Noto Serif"}, "DejaVu Sans"},
        {{}, "Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(TextSettingsModel::defaultFont(c.fonts), c.face);
    }
}

// Several later tests lean on these values. Index 1 is the place of Liberation Sans in the
// fixture's font list, where 0 is DejaVu Sans and 2 is Liberation Serif, and the height of 36 is
// twice the width of 18.
TEST_F(TextSettingsTest, StartsWithTheDialogsDefaults) {
    const TextDialogValues& v = dialog.values();
    EXPECT_EQ(v.fontName, "Liberation Sans");
    EXPECT_EQ(v.fontIndex, 1);
    EXPECT_EQ(v.lines, std::vector<std::string>{"Click to Input Text!"});
    EXPECT_EQ(v.sizeText, "18");
    EXPECT_EQ(v.widthText, "18");
    EXPECT_EQ(v.heightText, "36");
    EXPECT_EQ(v.spacingText, "20");
    EXPECT_TRUE(v.alignLeft);
    // Five flags share one check, so a failure tells that at least one is set but not which.
    EXPECT_FALSE(v.alignCenter || v.alignRight || v.bold || v.shadow || v.background);
    EXPECT_EQ(v.textColor, kWhite);
    EXPECT_EQ(v.shadowColor, kBlack);
    EXPECT_EQ(v.backgroundColor, kWhite);
    EXPECT_EQ(TextSettingsModel::kSizes.front(), "2");
    EXPECT_EQ(TextSettingsModel::kSizes.back(), "200");
}

TEST_F(TextSettingsTest, ASizeChoiceSetsWidthAndTwiceTheHeightAndRendersOnce) {
    text.autoResizeClicked(false);
    TTextLayer& layer = commitText();
    // The height is twice the chosen width, so 24 gives 48. The order of rows matters: "big" comes
    // after "200", which shows that a choice that is no number goes back to 18 and 36 rather than
    // keeping 200 and 400. Unlike the edit boxes, it raises no message.
    const struct {
        std::string choice;
        int width;
        int height;
    } cases[] = {{"24", 24, 48}, {"200", 200, 400}, {"big", 18, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Counting afresh in each row shows that one choice renders once, although it changes both
        // width and height.
        renders = 0;
        dialog.sizeChosen(c.choice);
        EXPECT_EQ(dialog.values().widthText, std::to_string(c.width));
        EXPECT_EQ(dialog.values().heightText, std::to_string(c.height));
        EXPECT_EQ(layer.Settings.FontWidth, c.width);
        EXPECT_EQ(layer.Settings.FontHeight, c.height);
        EXPECT_EQ(renders, 1);
    }
    EXPECT_TRUE(messages.empty());
}

// A refused text is replaced by 35 in the box and in the layer alike. It is not the last good
// value, since "abc" follows an accepted 40, nor the starting value, since the spacing box began
// at 20. Zero is accepted as a spacing.
TEST_F(TextSettingsTest, SizeAndSpacingBoxesRefuseWhatIsNotAWholeNumber) {
    TTextLayer& layer = commitText();
    using Edit = void (TextSettingsModel::*)(const std::string&);
    // The pointer to member lets one table drive three handlers, and field picks which box and
    // which layer value a row looks at.
    const struct {
        Edit edit;
        std::string typed;
        std::string shown;
        int field; // 0 width, 1 height, 2 spacing
        int value;
        const char* message;
    } cases[] = {
        {&TextSettingsModel::widthEdited, "40", "40", 0, 40, nullptr},
        {&TextSettingsModel::widthEdited, "abc", "35", 0, 35, "Text size can only be digit."},
        {&TextSettingsModel::widthEdited, "", "35", 0, 35, "Text size can only be digit."},
        {&TextSettingsModel::heightEdited, "12.5", "35", 1, 35, "Text size can only be digit."},
        {&TextSettingsModel::heightEdited, "70", "70", 1, 70, nullptr},
        {&TextSettingsModel::spacingEdited, "x", "35", 2, 35, "Row spacing can only be digit."},
        {&TextSettingsModel::spacingEdited, "0", "0", 2, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without clearing, a message from an earlier row would still be in the list and the exact
        // comparison below would fail.
        messages.clear();
        (dialog.*c.edit)(c.typed);
        const TextDialogValues& v = dialog.values();
        // Both arrays must keep the order width, height, spacing, because field indexes them.
        const std::string shown[] = {v.widthText, v.heightText, v.spacingText};
        const int fields[] = {layer.Settings.FontWidth, layer.Settings.FontHeight,
                              layer.Settings.LineSpacing};
        EXPECT_EQ(shown[c.field], c.shown);
        EXPECT_EQ(fields[c.field], c.value);
        // Comparing the whole list demands exactly one message for a refused text and none for an
        // accepted one.
        EXPECT_EQ(messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// The lock works from either box: a height of 60 is halved to a width of 30, and a width of 25 is
// doubled to a height of 50. The derived number goes to the layer as well as to the other box.
TEST_F(TextSettingsTest, LockRatioKeepsTheHeightTwiceTheWidth) {
    TTextLayer& layer = commitText();
    dialog.setLockRatio(true);
    EXPECT_EQ(layer.Settings.LockRatio, 1);
    dialog.heightEdited("60");
    EXPECT_EQ(dialog.values().widthText, "30");
    EXPECT_EQ(layer.Settings.FontWidth, 30);
    EXPECT_EQ(layer.Settings.FontHeight, 60);
    dialog.widthEdited("25");
    EXPECT_EQ(dialog.values().heightText, "50");
    EXPECT_EQ(layer.Settings.FontHeight, 50);

    // Once unlocked, a height of 90 leaves the width at 25, where the lock would have made it 45.
    dialog.setLockRatio(false);
    dialog.heightEdited("90");
    EXPECT_EQ(dialog.values().widthText, "25");
}

TEST_F(TextSettingsTest, WithoutASelectedTextLayerOnlyTheDialogChanges) {
    TTextLayer& layer = commitText();
    // Row -1 leaves no layer selected. The layer itself stays in place, so the reference can still
    // be read to show that nothing reached it.
    model.selectRow(-1);
    dialog.fontChosen(2);
    dialog.setStyle(TextStyle::Bold, true);
    EXPECT_EQ(dialog.values().fontName, "Liberation Serif");
    EXPECT_EQ(dialog.values().fontIndex, 2);
    EXPECT_EQ(layer.FontName, "Liberation Sans");
    EXPECT_EQ(layer.Settings.Bold, 0);

    // The next text layer is made with the dialog's values.
    TTextLayer next;
    // fillLayer writes into a layer that was not added to the model. It has to carry the font's
    // name and its index together, as both describe the same choice.
    dialog.fillLayer(next);
    EXPECT_EQ(next.FontName, "Liberation Serif");
    EXPECT_EQ(next.Settings.FontIndex, 2);
    EXPECT_EQ(next.Settings.Bold, 1);
}

TEST_F(TextSettingsTest, AFontChoiceWaitsWhileRenderingIsSuspended) {
    TTextLayer& layer = commitText();
    {
        // The guard lives until the closing brace, and rendering is suspended for just that long.
        // A font chosen meanwhile changes neither the dialog nor the layer and is not replayed
        // afterwards, which is why the same choice is made again below.
        const FlagGuard suspended = model.suspendRender();
        dialog.fontChosen(0);
    }
    EXPECT_EQ(dialog.values().fontName, "Liberation Sans");
    dialog.fontChosen(0);
    EXPECT_EQ(layer.FontName, "DejaVu Sans");
    EXPECT_EQ(layer.Settings.FontIndex, 0);
    dialog.fontChosen(7); // not in the list
    EXPECT_EQ(layer.FontName, "DejaVu Sans");
}

TEST_F(TextSettingsTest, StylesColoursAndSwitchesReachTheSelectedLayer) {
    TTextLayer& layer = commitText();
    text.autoResizeClicked(false);
    // The lambdas hold references to dialog and layer, so one table can change and read both.
    // Fractions go to the nearest whole number: -3.6 becomes -4, where cutting off would give -3,
    // and the tie 2.5 becomes 2, not 3. The last row needs the first one, which switched bold on.
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<bool()> reached;
    } cases[] = {
        {"bold", [&] { dialog.setStyle(TextStyle::Bold, true); },
         [&] { return layer.Settings.Bold == 1; }},
        {"italic", [&] { dialog.setStyle(TextStyle::Italic, true); },
         [&] { return layer.Settings.Italic == 1; }},
        {"underline", [&] { dialog.setStyle(TextStyle::Underline, true); },
         [&] { return layer.Settings.Underline == 1; }},
        {"vertical", [&] { dialog.setVertical(true); },
         [&] { return layer.Settings.Vertical == 1; }},
        {"shadow", [&] { dialog.setShadow(true); }, [&] { return layer.Settings.Shadow == 1; }},
        {"distance", [&] { dialog.distanceChanged(-3.6); },
         [&] { return layer.Settings.ShadowDistance == -4; }},
        {"softening", [&] { dialog.softeningChanged(2.5); },
         [&] { return layer.Settings.ShadowSoftening == 2; }},
        {"background", [&] { dialog.setBackground(true); },
         [&] { return layer.Settings.Background == 1; }},
        {"text colour", [&] { dialog.textColourChosen(0x0000FF); },
         [&] { return layer.Settings.TextColor == 0x0000FF; }},
        {"shadow colour", [&] { dialog.shadowColourChosen(0x00FF00); },
         [&] { return layer.Settings.ShadowColor == 0x00FF00; }},
        {"background colour", [&] { dialog.backgroundColourChosen(0xFF0000); },
         [&] { return layer.Settings.BackgroundColor == 0xFF0000; }},
        {"bold off", [&] { dialog.setStyle(TextStyle::Bold, false); },
         [&] { return layer.Settings.Bold == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Renders caused by the setup or by earlier rows must not count towards this change.
        renders = 0;
        c.change();
        EXPECT_TRUE(c.reached());
        EXPECT_EQ(renders, 1);
    }
}

TEST_F(TextSettingsTest, OneAlignmentIsDownAtATime) {
    TTextLayer& layer = commitText();
    // Left is down at the start, so it is pressed last; that way each row moves the alignment and
    // has an old flag to clear.
    const struct {
        TextAlignment pressed;
        std::array<int, 3> bytes;
    } cases[] = {{TextAlignment::Center, {0, 1, 0}},
                 {TextAlignment::Right, {0, 0, 1}},
                 {TextAlignment::Left, {1, 0, 0}}};
    for (const auto& c : cases) {
        dialog.alignmentPressed(c.pressed);
        const TTextSettings& s = layer.Settings;
        // The outer parentheses are needed, because the macro would otherwise take the commas
        // inside the braces as separators between its arguments.
        EXPECT_EQ((std::array<int, 3>{s.AlignLeft, s.AlignCenter, s.AlignRight}), c.bytes);
        const TextDialogValues& v = dialog.values();
        EXPECT_EQ((std::array<int, 3>{v.alignLeft, v.alignCenter, v.alignRight}), c.bytes);
    }
}

TEST(TextSettingsMenu, InsertingReplacesTheSelectionAtTheCaret) {
    // The item holds UTF-8, passed here with its length so that no terminating zero is needed. Its
    // three bytes decode to one QChar, which is why the caret advances by one below.
    const QString tm = QString::fromUtf8(kTextMenuItems[12].insert.data(),
                                         qsizetype(kTextMenuItems[12].insert.size()));
    EXPECT_EQ(tm, QString(QChar(0x2122)));
    // Anchor and caret may come in either order: 1 and 4, or 4 and 1, both cut "bcd" and leave the
    // caret at 1 + 1 = 2. A caret of 99 is held to the text's length of 3. Positions count
    // characters, not bytes, as the last case shows.
    const struct {
        QString text;
        int anchor;
        int caret;
        QString result;
        int after;
    } cases[] = {
        {"abcdef", 1, 4, QString("a") + tm + "ef", 2},
        {"abcdef", 4, 1, QString("a") + tm + "ef", 2},
        {"abcdef", 3, 3, QString("abc") + tm + "def", 4},
        {"", 0, 0, tm, 1},
        {"abc", 2, 99, QString("ab") + tm, 3},
        {QString::fromUtf8("水印"), 0, 2, tm, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TextInsertion inserted = insertAtCaret(c.text, c.anchor, c.caret, tm);
        EXPECT_EQ(inserted.text, c.result);
        EXPECT_EQ(inserted.caret, c.after);
    }
}

TEST(TextSettingsMenu, ItemsStandInMenuOrderAndInsertWhatTheTextExpands) {
    const std::vector<std::string> captions = {"File Name",
                                               "File Size",
                                               "Current System DateTime",
                                               "Last Modified DateTime",
                                               "Original DateTime",
                                               "Manufacturer of the Recording Equipment",
                                               "Model Number of Digicam",
                                               "CopyRight",
                                               "SoftWare",
                                               "Artist",
                                               "Symbol C",
                                               "Symbol R",
                                               "Symbol TM"};
    // The loop below indexes the menu by the captions' count, so a difference in length has to
    // stop the test here.
    ASSERT_EQ(kTextMenuItems.size(), captions.size());
    // Every fact used by a placeholder gets a text, so that an expanded item differs from its
    // placeholder. The current time comes from a function passed in, which keeps the test
    // independent of the clock.
    PictureFacts facts;
    facts.fileName = "x.jpg";
    facts.sizeText = "1 x 1";
    facts.exif.Artist = "me";
    facts.exif.Make = "maker";
    facts.exif.Model = "model";
    facts.exif.Copyright = "c";
    facts.exif.Software = "sw";
    facts.exif.DateTime = "2001-01-01 00:00:00";
    facts.exif.DateTimeOriginal = "2001:01:01 00:00:00";
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const TextMenuItem& item = kTextMenuItems[i];
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(item.caption, captions[i]);
        const std::string insert(item.insert);
        const bool symbol = item.group == "Copyright Symbols";
        // Items 0 to 9 are placeholders and 10 to 12 are symbols. An item added before the symbols
        // shifts this border and the offset used for the symbol buttons below.
        EXPECT_EQ(symbol, i >= 10);
        // Placeholders are replaced by the picture's facts; symbols stay as they are.
        const auto expanded = ExpandMacros({insert}, facts, [] { return std::string("now"); });
        EXPECT_EQ(expanded.front() == insert, symbol);
    }
    EXPECT_EQ(kTextMenuItems[2].group, "Date and Time");
    EXPECT_EQ(kTextMenuItems[5].group, "Exif Info");
    EXPECT_EQ(kTextMenuItems[0].group, "");
    // The symbol buttons repeat the end of the menu, starting at item 10, so the two tables have
    // to change together.
    for (std::size_t i = 0; i < kSymbolButtons.size(); ++i) {
        EXPECT_EQ(kSymbolButtons[i], kTextMenuItems[10 + i].insert);
    }
}

// Failure is reported as an empty optional, which keeps a valid 0 apart from unreadable text.
TEST(PanelNumbers, BoxTextsReadAsNumbers) {
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_EQ(parseInteger(" -7 "), -7);
    EXPECT_EQ(parseInteger("+3"), 3);
    // The whole text has to be a number, so "12a" is refused rather than read as 12. The last
    // entry has digits only but exceeds a 32-bit int, and it is refused instead of wrapping round.
    for (const char* bad : {"", " ", "4.5", "1e3", "abc", "12a", "99999999999"}) {
        EXPECT_EQ(parseInteger(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(parseDecimal("87.5"), 87.5);
    EXPECT_EQ(parseDecimal("-50"), -50);
    EXPECT_EQ(parseDecimal(".5"), 0.5);
    // "nan" and "inf" are refused although the standard conversion functions accept them. A comma
    // does not count as a decimal point.
    for (const char* bad : {"", "-", ".", "1,5", "x", "nan", "inf"}) {
        EXPECT_EQ(parseDecimal(bad), std::nullopt) << bad;
    }
    // Trailing zeros are dropped, so 150 has no decimal point. A tiny negative value rounds to
    // plain "0", without a minus sign.
    EXPECT_EQ(decimalText(87.5), "87.5");
    EXPECT_EQ(decimalText(0.875 * 100), "87.5");
    EXPECT_EQ(decimalText(-50), "-50");
    EXPECT_EQ(decimalText(-0.0000001), "0");
    EXPECT_EQ(decimalText(150), "150");
}

} // namespace
} // namespace lumigraf::editor::test
