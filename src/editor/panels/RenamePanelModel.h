#pragma once

#include "editor/LayerPanel.h"
#include "output/RenameRules.h"

#include <functional>
#include <string>
#include <vector>

namespace lumigraf::editor {

class EditorModel;

// The rename panel (Panel_rename) over the rename rules: the counter, the patterns
// and the case choice, the preview of old and new names for every picture of the
// image list, and the rename layer they make. Handlers return the messages to show.
class RenamePanelModel : public LayerPanel {
public:
    static constexpr int kStepMin = 0;
    static constexpr int kStepMax = 10000;

    explicit RenamePanelModel(EditorModel& editor);

    const RenameRules& rules() const { return m_rules; }
    // Rebuilt after every change: one row per picture of the list, in list order.
    const std::vector<RenameRow>& rows() const { return m_rows; }
    int step() const { return m_rules.step(); }

    void setLetterMode(bool letters);
    std::vector<std::string> setStartText(const std::string& text); // LabeledEdit1
    std::vector<std::string> stepStart(int delta);                  // UpDown5
    void setStep(int step);                                         // LabeledEdit5
    void setNamePattern(const std::string& pattern);                // Edit1
    void setCaseText(const std::string& text);                      // ComboBox3
    void setExtensionPattern(const std::string& pattern);           // Edit2
    // The reset button and the defaults of a tab choice without a rename layer.
    void reset();
    // The OK button; the new layer-list row, none when a rename layer exists already.
    std::optional<int> ok();
    // The preview from the image list as it stands now.
    void rebuild();

    // Called after every rebuild, for the view to show the values and rows.
    std::function<void()> changed;

    std::unique_ptr<TLayer> makeLayer() const override;
    bool tabChosen() override;
    bool editorOpened() override;
    void loadLayer(const TLayer& layer) override;

private:
    std::vector<std::string> startChanged(std::vector<std::string> messages);
    TNameLayer* selectedLayer();
    bool hasLayer() const;

    EditorModel& m_editor;
    RenameRules m_rules;
    std::vector<RenameRow> m_rows;
};

} // namespace lumigraf::editor
