#pragma once

#include "editor/EditorModel.h"
#include "layers/TextLayer.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumigraf::editor {

// The text settings dialog's values: typography, colours, shadow and background of
// text watermarks, and the dialog's copy of the watermark text.
struct TextDialogValues {
    std::vector<std::string> lines{"Click to Input Text!"};
    std::string fontName;
    int fontIndex = 0;
    std::string sizeText = "18"; // fontsizeBox
    std::string widthText = "18";
    std::string heightText = "36";
    std::string spacingText = "20";
    bool lockRatio = false;
    TColor textColor = kWhite;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool vertical = false;
    bool alignLeft = true;
    bool alignCenter = false;
    bool alignRight = false;
    bool shadow = false;
    int shadowDistance = 2;
    int shadowSoftening = 2;
    TColor shadowColor = kBlack;
    bool background = false;
    TColor backgroundColor = kWhite;
};

enum class TextStyle { Bold, Italic, Underline };
enum class TextAlignment { Left, Center, Right };

// The rules of the text settings dialog. Each handler changes the dialog's value
// and, when the layer list's selected row is a text layer, the same field of that
// layer, then renders (or refreshes the auto-resize figures, which renders). The
// values are also what new text layers are made with.
class TextSettingsModel {
public:
    static constexpr std::array<std::string_view, 21> kSizes{
        "2",  "4",  "8",  "9",  "10", "11", "12", "14",  "16",  "18", "20",
        "22", "24", "28", "36", "48", "72", "96", "128", "160", "200"};
    static constexpr const char* kSizeMessage = "Text size can only be digit.";
    static constexpr const char* kSpacingMessage = "Row spacing can only be digit.";

    // `fonts`: the installed font families, sorted.
    TextSettingsModel(EditorModel& editor, std::vector<std::string> fonts);

    // Shows a message to the user (a plain message box).
    std::function<void(const std::string&)> message;
    // Makes the editor take the watermark's new size as its auto-resize reference and
    // renders; the text panel sets it. Without it the handlers only render.
    std::function<void()> autoResizeRefresh;
    // The dialog's text box was edited: the text panel takes the lines.
    std::function<void(const std::vector<std::string>&)> textEdited;

    const TextDialogValues& values() const { return m_values; }
    const std::vector<std::string>& fonts() const { return m_fonts; }
    // "Arial", else "Liberation Sans" (it stands in for Arial), else the first family.
    static std::string defaultFont(const std::vector<std::string>& fonts);

    // --- Handlers -----------------------------------------------------------------
    void textChanged(const std::vector<std::string>& lines);
    void fontChosen(int index);
    void sizeChosen(const std::string& text);
    void widthEdited(const std::string& text);
    void heightEdited(const std::string& text);
    void spacingEdited(const std::string& text);
    void distanceChanged(double value);
    void softeningChanged(double value);
    void setStyle(TextStyle style, bool on);
    void setVertical(bool on);
    void alignmentPressed(TextAlignment alignment);
    void setShadow(bool on);
    void setBackground(bool on);
    void textColourChosen(TColor colour);
    void shadowColourChosen(TColor colour);
    void backgroundColourChosen(TColor colour);
    void setLockRatio(bool on);
    // The OK button: the dialog closes and the picture is rendered.
    void okPressed();

    // --- Layers -------------------------------------------------------------------
    // The text panel's box changed: the dialog's copy follows, without a handler.
    void showLines(const std::vector<std::string>& lines) { m_values.lines = lines; }
    // Writes the dialog's values into a text layer (its font, size, style, colours).
    void fillLayer(TTextLayer& layer) const;
    // Shows a text layer's values (the layer list selected it).
    void loadLayer(const TTextLayer& layer);

private:
    // Writes into the selected text layer, when there is one.
    void changeLayer(const std::function<void(TTextSettings&)>& change);
    void render();
    void refresh();

    EditorModel& m_editor;
    std::vector<std::string> m_fonts;
    TextDialogValues m_values;
    bool m_sizeWriting = false; // the size list is writing the width and height
};

} // namespace lumigraf::editor
