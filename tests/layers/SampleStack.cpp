/*
 * Builds a stack of six layers filled with awkward values and compares two stacks layer by layer,
 * so that a test can send the sample through a conversion and check that nothing was lost.
 * sampleStack fills each layer's Settings and the strings beside it, then moves the layer into the
 * stack. expectSameStack compares the Settings records as raw bytes and the members outside them
 * one by one. A value that is rounded, clamped or normalised on the way therefore counts as a
 * difference.
 */
#include "SampleStack.h"

#include "layers/FrameLayer.h"
#include "layers/ImageLayer.h"
#include "layers/RecordLayout.h"
#include "layers/SimpleLayers.h"
#include "layers/TextLayer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lumigraf::test {

// Each call builds new layers, so a test can change one stack and still compare it with a second
// call's result. The order of the layers matters, since they are compared by position.
LayerStack sampleStack() {
    LayerStack stack;

    auto text = std::make_unique<TTextLayer>();
    // The empty middle line must survive as a line of its own, and {FileName} is stored here as
    // plain text.
    text->Lines = {"© Лумиграф 2024", "", "水印 {FileName}"};
    text->FontName = "Noto Sans CJK SC";
    TTextSettings& t = text->Settings;
    t.Alpha = 200;
    t.Angle = 45;
    t.Tile = 1;
    t.TileSpacing = 12;
    t.CenterX = 0.25;
    // In double arithmetic the sum is 0.30000000000000004, so a text form needs 17 significant
    // digits to restore the same bytes.
    t.CenterY = 0.1 + 0.2; // not a short decimal
    t.AutoResize = 1;
    t.TextWidth = 321;
    t.BoxWidth = 330;
    t.BoxHeight = 77;
    t.AutoWidthRatio = 0.4125;
    t.AutoAspect = 1.0 / 3;
    t.Bold = t.Italic = t.Underline = t.Vertical = 1;
    t.AlignLeft = 0;
    t.AlignRight = 1;
    t.FontIndex = 17;
    t.FontWidth = 20;
    t.FontHeight = 48;
    t.LineSpacing = 52;
    // Three different bytes, so a swap of the colour channels shows; the grey 0x808080 below could
    // not reveal one.
    t.TextColor = 0x123456;
    t.LockRatio = 1;
    t.Shadow = 1;
    t.ShadowColor = 0x808080;
    t.ShadowDistance = -3;
    t.ShadowSoftening = 25;
    t.Background = 1;
    t.BackgroundColor = 0xFF000000u | 0x0F; // a colour with its high byte set
    // Padding belongs to the compared bytes, so a copy made field by field could lose this value
    // and fail.
    t.padding1[1] = 0xCC;                   // left by an editor that did not clear it
    t.padding6[3] = 0x7F;
    stack.push_back(std::move(text));

    auto image = std::make_unique<TImageLayer>();
    image->FileName = "/srv/logos/фирма/logo 2.png";
    TImageSettings& i = image->Settings;
    i.LockAspect = 0;
    i.WidthPercent = 200;
    i.HeightPercent = 50;
    i.Alpha = 128;
    // A full turn has to stay 360; reducing it to 0 would change the record.
    i.Angle = 360;
    i.Tile = 1;
    i.TileSpacing = 500;
    i.CenterX = -0.1; // the edges of the placement controls
    i.CenterY = 1.1;
    i.AutoResize = 1;
    i.ImageWidth = 640;
    i.ImageHeight = 160;
    i.AutoWidthRatio = 0.25;
    i.AutoAspect = 0.5;
    i.padding4[6] = 1;
    stack.push_back(std::move(image));

    auto frame = std::make_unique<TFrameLayer>();
    frame->TextureFile = "/srv/textures/oak.jpg";
    frame->PatternFile = "/srv/patterns/gold.kvo";
    TFrameSettings& f = frame->Settings;
    f.Texture = 0;
    f.Pattern = 1;
    f.OuterLine = 1;
    f.TextureIndex = 4;
    f.PatternIndex = 9;
    f.BackColor = 0x00FF00;
    f.Shape = 2;
    f.FrameSize = 1000;
    f.InnerLine = 1;
    f.InnerLineWidth = 7;
    f.InnerLineColor = 0xABCDEF;
    f.TextureAlpha = 0;
    for (int k = 0; k < 10; ++k) {
        // Gives -20, -9, 2 and so on up to 79: ten different values, two of them negative, so a
        // shifted index or a lost sign shows.
        f.DiamondPoints[k] = k * 11 - 20;
    }
    f.PatternOffsetX = -10000;
    f.PatternOffsetY = 10000;
    f.PatternBackColor = 0x010203;
    f.PatternOpacity = 50;
    f.HighQuality = 1;
    f.LowQuality = 0;
    f.LineWidth = 8;
    f.FrameWidth = -5;
    f.LineColor1 = 1;
    f.LineColor2 = 2;
    f.LineColor3 = 3;
    f.LoadedPattern = 6;
    f.RequestedPattern = 6;
    stack.push_back(std::move(frame));

    auto crop = std::make_unique<TCropLayer>();
    TCropSettings& c = crop->Settings;
    // The percent and pixel edges hold unrelated numbers, so neither set can be derived from the
    // other. Rounded to two decimals, TopPercent would become 0.
    c.PixelMode = 1;
    c.ConstrainProportion = 1;
    c.LeftPercent = 20;
    c.TopPercent = 0.0001;
    c.RightPercent = 80.5;
    c.BottomPercent = 100;
    c.LeftPixel = 8;
    c.TopPixel = 9;
    c.RightPixel = 640;
    c.BottomPixel = 10000;
    stack.push_back(std::move(crop));

    auto resize = std::make_unique<TResizeLayer>();
    resize->Settings.NewWidth = 1280;
    resize->Settings.NewHeight = 720;
    resize->Settings.ConstrainProportion = 1;
    resize->Settings.Filter = 2;
    resize->Settings.padding[0] = 0xFF;
    stack.push_back(std::move(resize));

    auto rename = std::make_unique<TNameLayer>();
    rename->NamePattern = "Поездка_###";
    rename->ExtensionPattern = "jpg";
    TRenameSettings& r = rename->Settings;
    r.AlphaSerial = 1;
    r.StartNumber = -7;
    r.StartLetter = 'B';
    r.Step = 10;
    r.CaseMode = 6;
    stack.push_back(std::move(rename));
    return stack;
}

// A failed ASSERT leaves only this function; the calling test runs on, marked as failed. The layer
// pointers must not be null, as they are dereferenced unchecked.
void expectSameStack(const LayerStack& actual, const LayerStack& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t n = 0; n < actual.size(); ++n) {
        SCOPED_TRACE("layer " + std::to_string(n));
        const TLayer& a = *actual[n];
        const TLayer& e = *expected[n];
        // Must stop here on a mismatch, because the reference casts below throw std::bad_cast when
        // the two layers differ in type.
        ASSERT_EQ(a.Kind, e.Kind);
        EXPECT_EQ(a.Enabled, e.Enabled);
        const auto ra = recordBytes(a);
        const auto re = recordBytes(e);
        // Differing lengths also count as unequal. A failure reports only false, so the trace
        // above is what names the layer.
        EXPECT_TRUE(std::ranges::equal(ra, re));
        // The expected layer's type picks the branch. TCropLayer has none and is covered by Kind,
        // Enabled and its record; a new member outside Settings is checked only once a line for it
        // is added here.
        if (const auto* text = dynamic_cast<const TTextLayer*>(&e)) {
            const auto& got = dynamic_cast<const TTextLayer&>(a);
            EXPECT_EQ(got.Lines, text->Lines);
            EXPECT_EQ(got.FontName, text->FontName);
            EXPECT_EQ(got.Anchor, text->Anchor);
            EXPECT_EQ(got.Margin, text->Margin);
        } else if (const auto* image = dynamic_cast<const TImageLayer*>(&e)) {
            const auto& got = dynamic_cast<const TImageLayer&>(a);
            EXPECT_EQ(got.FileName, image->FileName);
            EXPECT_EQ(got.Anchor, image->Anchor);
            EXPECT_EQ(got.Margin, image->Margin);
        } else if (const auto* frame = dynamic_cast<const TFrameLayer*>(&e)) {
            const auto& got = dynamic_cast<const TFrameLayer&>(a);
            EXPECT_EQ(got.TextureFile, frame->TextureFile);
            EXPECT_EQ(got.PatternFile, frame->PatternFile);
        } else if (const auto* resize = dynamic_cast<const TResizeLayer*>(&e)) {
            const auto& got = dynamic_cast<const TResizeLayer&>(a);
            EXPECT_EQ(got.WidthPercent, resize->WidthPercent);
            EXPECT_EQ(got.HeightPercent, resize->HeightPercent);
        } else if (const auto* rename = dynamic_cast<const TNameLayer*>(&e)) {
            const auto& got = dynamic_cast<const TNameLayer&>(a);
            EXPECT_EQ(got.NamePattern, rename->NamePattern);
            EXPECT_EQ(got.ExtensionPattern, rename->ExtensionPattern);
        }
    }
}

} // namespace lumigraf::test
