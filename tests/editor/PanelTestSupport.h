#pragma once

#include "EditorTestSupport.h"

namespace lumigraf::editor::test {

// An editor whose panel of one kind is a real panel model; the other kinds keep the
// test's fake panels.
template <typename Panel, TLayerKind Kind> class PanelTest : public EditorTest {
protected:
    PanelTest() { model.setPanel(Kind, &panelModel); }
    ~PanelTest() override { model.setPanel(Kind, nullptr); }

    // Adds a picture of w x h, opens the editor on it and chooses the panel's tab.
    void open(int width, int height, bool reduce = false) {
        oversize = reduce;
        addPicture("first.png", width, height);
        model.activate();
        model.tabLockExpired();
        model.chooseTab(Kind, MouseButton::Left);
    }

    // The size the batch writes for the current picture: the stack alone, at full size.
    BitmapSize batchSize() {
        program.BatchRunning = true;
        model.LoadCurrentPicture();
        model.RenderPreview();
        program.BatchRunning = false;
        const BitmapSize written = model.ResultBitmap();
        model.LoadCurrentPicture(); // back to the picture as the editor shows it
        model.RenderPreview();
        return written;
    }

    Panel panelModel{model};
};

} // namespace lumigraf::editor::test
