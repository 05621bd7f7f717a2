#pragma once

#include "EditorTestSupport.h"
#include "editor/panels/TextPanelModel.h"
#include "editor/panels/TextSettingsModel.h"

#include <string>
#include <vector>

namespace lumigraf::editor::test {

// The editor with the real text panel and text settings dialog over an 800 x 400
// black picture; messages are collected.
class TextPanelTest : public EditorTest {
protected:
    TextPanelTest() {
        model.setPanel(lkText, &text);
        dialog.message = [this](const std::string& m) { messages.push_back(m); };
        text.message = [this](const std::string& m) { messages.push_back(m); };
        addPicture("a.bmp", 800, 400, {0, 0, 0});
        EXPECT_TRUE(model.LoadCurrentPicture());
        renders = 0;
    }

    // Commits the panel's text and selects the new layer.
    TTextLayer& commitText() {
        const std::optional<int> row = model.commitPanel(lkText);
        EXPECT_TRUE(row.has_value());
        return textLayer(row.value_or(0));
    }
    TTextLayer& textLayer(int row) {
        return static_cast<TTextLayer&>(*model.layerStack().at(static_cast<std::size_t>(row)));
    }

    std::vector<std::string> fonts{"DejaVu Sans", "Liberation Sans", "Liberation Serif"};
    TextSettingsModel dialog{model, fonts};
    TextPanelModel text{model, dialog};
    std::vector<std::string> messages;
};

} // namespace lumigraf::editor::test
