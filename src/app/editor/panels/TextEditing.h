#pragma once

#include "TextPanel.h"
#include "app/editor/Tadd_text_setup_form.h"
#include "editor/panels/TextPanelModel.h"
#include "editor/panels/TextSettingsModel.h"

#include <functional>
#include <string>

namespace lumigraf {

// The editor's text editing: the "Add Text" panel and the text settings dialog with
// the models behind them, plugged into the editor's model as its text panel.
class TextEditing {
public:
    // `slot`: where the panel sits; `window`: the editor, over which the dialog stays.
    TextEditing(editor::EditorModel& model, QWidget& slot, QWidget& window);
    ~TextEditing();
    TextEditing(const TextEditing&) = delete;
    TextEditing& operator=(const TextEditing&) = delete;

    editor::TextPanelModel& panelModel() { return m_panelModel; }
    editor::TextSettingsModel& settings() { return m_settings; }
    TextPanel& panel() { return m_panel; }
    Tadd_text_setup_form& dialog() { return m_dialog; }

    // Both windows show the models' values again (after every render).
    void showValues();
    // The editor closed: the dialog goes with it.
    void editorClosed() { m_dialog.hide(); }
    void showDialog();

private:
    editor::EditorModel& m_model;
    QWidget& m_window;
    editor::TextSettingsModel m_settings;
    editor::TextPanelModel m_panelModel;
    TextPanel m_panel;
    Tadd_text_setup_form m_dialog;
};

} // namespace lumigraf
