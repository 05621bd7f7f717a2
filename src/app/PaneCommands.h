#pragma once

#include "ImageListCommands.h"
#include "imagelist/SetupListSettings.h"

namespace lumigraf {

class TForm1;
class Tprogress_form;
class Tsure_Form;

namespace imagelist {
class ImageListPane;
}

// The main window's list commands carried out by the image list pane, whose widgets
// it puts into the window. Long commands report in the program's progress window,
// messages come in the confirmation dialog with OK alone, a double-click on a row
// asks for the editor as the "Next" button does.
class PaneCommands : public ImageListCommands {
public:
    PaneCommands(TForm1& window, Tprogress_form& progress, Tsure_Form& sure, Settings settings);
    ~PaneCommands() override;
    PaneCommands(const PaneCommands&) = delete;
    PaneCommands& operator=(const PaneCommands&) = delete;

    // Owned by the window, whose children its widgets are.
    imagelist::ImageListPane& pane() { return *m_pane; }

    void addFiles() override;
    void addFolder() override;
    void removeSelected() override;
    void clearList() override;
    void previousPicture() override;
    void nextPicture() override;
    void jump(ListJump where) override;
    void selectAll() override;
    void fullScreen() override;
    void sortBy(SortColumn column) override;
    bool sortAscending(SortColumn column) const override;
    void addHandedOverPicture(const QString& path) override;
    void addStartupPicture(const QString& path) override;
    int entryCount() const override;
    void scrollListBy(int pixels) override;
    void RotateSelected(int direction) override;
    void FlipSelected(int direction) override;

private:
    TForm1& m_window;
    Tprogress_form& m_progress;
    Tsure_Form& m_sure;
    imagelist::SetupListSettings m_settings;
    imagelist::ImageListPane* m_pane; // a child of the window
};

} // namespace lumigraf
