/*
 * Runs the editor's session: activation, tab clicks, moving through the picture list and closing.
 * Activation settles on one selected picture and, the first time or after close(), loads it and
 * lets the panels decide whether the model renders. Moving to another picture sets the selection
 * first, because LoadCurrentPicture takes its path from there, and then renders.
 */
#include "EditorModel.h"
#include "canvas/ThumbnailStrip.h"

namespace lumigraf::editor {

void EditorModel::pressTab(TLayerKind tab) {
    // Searching from the end finds the last layer: with text, image, text, pressing the text tab
    // selects row 2. Without a match the selection stays.
    for (int row = static_cast<int>(m_stack.size()) - 1; row >= 0; --row) {
        if (m_stack[static_cast<std::size_t>(row)]->Kind == tab) {
            m_selectedRow = row;
            if (layerRowSelected) {
                layerRowSelected(row);
            }
            return;
        }
    }
}

bool EditorModel::chooseTab(TLayerKind tab, MouseButton button) {
    if (m_tabsLocked || button == MouseButton::Right || tab < 0 || tab >= kTabCount) {
        return false;
    }
    m_currentTab = tab;
    m_panelActive.fill(false);
    m_panelActive[static_cast<std::size_t>(tab)] = true;
    m_cursor = tabCursor(tab);
    LayerPanel* panel = m_panels[static_cast<std::size_t>(tab)];
    // A panel returning false from tabChosen() has already rendered, so a second render is
    // skipped. Without a panel the model renders itself.
    const bool panelRendered = panel && !panel->tabChosen();
    // The rename panel changes no pixel.
    if (tab != lkRename && !panelRendered) {
        RenderPreview();
    }
    return true;
}

Activation EditorModel::activate() {
    if (m_list.Selection().empty()) {
        m_list.select(0);
    } else if (m_list.Selection().size() > 1) {
        // Several selected pictures are reduced to the first of the list, whichever were selected.
        m_list.setSelection({0});
    }
    m_program.EditorOpen = true;

    Activation result;
    if (m_stack.empty()) {
        // Nothing designed yet: start on the text panel, and keep the click that
        // opened the editor from landing on a tab.
        m_currentTab = lkText;
        m_panelActive.fill(false);
        m_panelActive[lkText] = true;
        m_cursor = CanvasCursor::Move;
        m_tabsLocked = true;
        result.startTabLock = true;
    }
    if (m_firstActivation) {
        m_firstActivation = false;
        m_pointerPressed = false;
        result.pictureLoaded = LoadCurrentPicture();
        bool render = true;
        // The loop does not stop at a false, so every panel hears of the opening; a single false
        // cancels the render here.
        for (LayerPanel* panel : m_panels) {
            if (panel && !panel->editorOpened()) {
                render = false;
            }
        }
        if (render) {
            RenderPreview();
        }
    }
    return result;
}

void EditorModel::close() {
    // Makes the next activate() load the picture and notify the panels again.
    m_firstActivation = true;
    m_program.EditorOpen = false;
}

void EditorModel::outputDialogClosed(bool runCompleted) {
    if (runCompleted) {
        close();
    }
}

int EditorModel::currentPicture() const {
    return m_list.currentPicture();
}

void EditorModel::showPicture(int index) {
    m_list.setSelection({index});
    LoadCurrentPicture();
    RenderPreview();
}

bool EditorModel::showPreceding() {
    const int current = currentPicture();
    if (current <= 0) {
        return false;
    }
    showPicture(current - 1);
    if (repaintStrip) {
        repaintStrip();
    }
    return true;
}

bool EditorModel::showNext() {
    const int current = currentPicture();
    // A negative index means no current picture. With 5 entries, index 4 is the last, since 4 + 1
    // reaches the count.
    if (current < 0 || current + 1 >= m_list.EntryCount()) {
        return false;
    }
    showPicture(current + 1);
    if (repaintStrip) {
        repaintStrip();
    }
    return true;
}

bool EditorModel::stripReleased(int x) {
    const int index = canvas::stripPictureAt(x, m_stripPressX, m_list.EntryCount());
    if (index < 0 || index == currentPicture()) {
        return false;
    }
    m_list.setSelection({index});
    if (repaintStrip) {
        repaintStrip();
    }
    LoadCurrentPicture();
    RenderPreview();
    return true;
}

RunAction EditorModel::runPressed() const {
    return runButtonAction(m_list.EntryCount(), m_stack.empty());
}

} // namespace lumigraf::editor
