/*
 * Creates the text models, the panel and the dialog, and keeps the panel model registered with the
 * editor for as long as this object lives. The panel's setup request opens the dialog.
 */
#include "TextEditing.h"

#include <QMessageBox>

namespace lumigraf {

TextEditing::TextEditing(editor::EditorModel& model, QWidget& slot, QWidget& window)
    : m_model(model), m_window(window), m_settings(model, Tadd_text_setup_form::installedFonts()),
      m_panelModel(model, m_settings), m_panel(&slot, m_panelModel, m_settings),
      m_dialog(m_settings, &window) {
    m_model.setPanel(lkText, &m_panelModel);
    m_settings.message = [this](const std::string& text) {
        QMessageBox::warning(&m_dialog, "Lumigraf", QString::fromStdString(text));
    };
    QObject::connect(&m_panel, &TextPanel::setupRequested, &m_dialog, [this] { showDialog(); });
}

TextEditing::~TextEditing() {
    m_model.setPanel(lkText, nullptr);
}

void TextEditing::showValues() {
    m_panel.showValues();
    m_dialog.showValues();
}

void TextEditing::showDialog() {
    m_dialog.showValues();
    // Placed only when hidden, so an open dialog stays where the user moved it. With the window's
    // top right at (1200, 100), a dialog 300 wide goes to (900, 174).
    if (!m_dialog.isVisible()) {
        m_dialog.move(m_window.frameGeometry().topRight() - QPoint(m_dialog.width(), -74));
    }
    m_dialog.show();
    m_dialog.raise();
}

} // namespace lumigraf
