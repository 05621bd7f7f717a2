/*
 * Drives the rename panel: the handlers pass their value to m_rules, copy it into the selected
 * rename layer if there is one, and call rebuild. That runs the rules over the image list's names,
 * replaces the preview rows and calls changed. The start, step, case and extension handlers do
 * nothing while the editor has rendering suspended. A new layer is filled from the same rules, so
 * it starts with what the panel holds.
 */
#include "RenamePanelModel.h"

#include "PanelNumbers.h"
#include "editor/EditorModel.h"
#include "layers/SimpleLayers.h"

#include <algorithm>

namespace lumigraf::editor {

RenamePanelModel::RenamePanelModel(EditorModel& editor) : m_editor(editor) {}

void RenamePanelModel::setLetterMode(bool letters) {
    m_rules.setLetterMode(letters);
    if (TNameLayer* layer = selectedLayer()) {
        layer->Settings.DigitSerial = letters ? 0 : 1;
        layer->Settings.AlphaSerial = letters ? 1 : 0;
    }
    rebuild();
}

std::vector<std::string> RenamePanelModel::setStartText(const std::string& text) {
    if (m_editor.RenderSuspended()) {
        return {};
    }
    return startChanged(m_rules.setStartText(text));
}

std::vector<std::string> RenamePanelModel::stepStart(int delta) {
    if (m_editor.RenderSuspended()) {
        return {};
    }
    return startChanged(m_rules.stepStart(delta));
}

// Shared end of setStartText and stepStart. The layer gets the text the rules kept, not the text
// typed: in letter mode the code of its first character, so "C" is stored as 67, otherwise its
// number. An empty text stores 0 in both modes.
std::vector<std::string> RenamePanelModel::startChanged(std::vector<std::string> messages) {
    rebuild();
    if (TNameLayer* layer = selectedLayer()) {
        const std::string& start = m_rules.startText();
        if (m_rules.letterMode()) {
            layer->Settings.StartLetter = start.empty() ? 0 : static_cast<std::uint8_t>(start[0]);
        } else {
            layer->Settings.StartNumber =
                static_cast<std::int32_t>(parseWholeNumber(start).value_or(0));
        }
    }
    return messages;
}

void RenamePanelModel::setStep(int step) {
    if (m_editor.RenderSuspended()) {
        return;
    }
    // A step of 20000 reaches the rules as 10000.
    m_rules.setStep(std::clamp(step, kStepMin, kStepMax));
    if (TNameLayer* layer = selectedLayer()) {
        layer->Settings.Step = m_rules.step();
    }
    rebuild();
}

void RenamePanelModel::setNamePattern(const std::string& pattern) {
    // The layer is not written here; rebuild does that after the preview, which may rewrite the
    // pattern.
    m_rules.setNamePattern(pattern);
    rebuild();
}

void RenamePanelModel::setCaseText(const std::string& text) {
    if (m_editor.RenderSuspended()) {
        return;
    }
    m_rules.setCaseText(text);
    if (TNameLayer* layer = selectedLayer()) {
        // A negative index from the rules is stored as 0 here.
        layer->Settings.CaseMode = std::max(m_rules.caseIndex(), 0);
    }
    rebuild();
}

void RenamePanelModel::setExtensionPattern(const std::string& pattern) {
    if (m_editor.RenderSuspended()) {
        return;
    }
    m_rules.setExtensionPattern(pattern);
    if (TNameLayer* layer = selectedLayer()) {
        layer->ExtensionPattern = pattern;
    }
    rebuild();
}

void RenamePanelModel::reset() {
    const imagelist::ImageList& list = m_editor.imageList();
    // The first picture's name is asked for only if the list has one; an empty list gives an empty
    // name.
    m_rules.resetDefaults(list.EntryCount() > 0 ? list.file_list_name(0) : std::string());
    // The defaults go through the boxes, so a selected rename layer takes them too.
    if (TNameLayer* layer = selectedLayer()) {
        m_rules.storeInto(*layer);
    }
    rebuild();
}

std::optional<int> RenamePanelModel::ok() {
    return m_editor.commitPanel(lkRename);
}

void RenamePanelModel::rebuild() {
    const imagelist::ImageList& list = m_editor.imageList();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list.EntryCount()));
    for (int i = 0; i < list.EntryCount(); ++i) {
        names.push_back(list.file_list_name(i));
    }
    m_rows = m_rules.preview(names);
    // The pattern box is the one value the preview itself writes back.
    if (!m_editor.RenderSuspended()) {
        if (TNameLayer* layer = selectedLayer()) {
            layer->NamePattern = m_rules.namePattern();
        }
    }
    if (changed) {
        changed();
    }
}

std::unique_ptr<TLayer> RenamePanelModel::makeLayer() const {
    auto layer = std::make_unique<TNameLayer>();
    m_rules.storeInto(*layer);
    return layer;
}

bool RenamePanelModel::tabChosen() {
    // An existing rename layer, selected or not, keeps the panel's values from being reset.
    if (!hasLayer()) {
        reset();
    }
    return true;
}

bool RenamePanelModel::editorOpened() {
    if (hasLayer()) {
        rebuild();
    } else {
        reset();
    }
    return true;
}

void RenamePanelModel::loadLayer(const TLayer& layer) {
    // The static_cast below checks nothing, so a layer of another kind must be turned away first.
    if (layer.Kind != lkRename) {
        return;
    }
    m_rules.loadLayer(static_cast<const TNameLayer&>(layer));
    rebuild();
}

TNameLayer* RenamePanelModel::selectedLayer() {
    return static_cast<TNameLayer*>(m_editor.selectedLayerOf(lkRename));
}

bool RenamePanelModel::hasLayer() const {
    return m_editor.LayerCounts()[lkRename] > 0;
}

} // namespace lumigraf::editor
