#pragma once

#include "EditorTestSupport.h"
#include "output/PictureWork.h"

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

    // The size a run from the window writes for the current picture: the editor's
    // design composed by the batch's own worker, at full size.
    BitmapSize batchSize() {
        const LayerStack design = model.design();
        PreparedPicture picture;
        picture.sourcePath = list.file_list_path(model.currentPicture());
        picture.outputPath = dir.file("batch-size.png");
        picture.outputExtension = ".png";
        PictureWorker(design).prepare(picture);
        return {picture.output.color.width(), picture.output.color.height()};
    }

    Panel panelModel{model};
};

} // namespace lumigraf::editor::test
