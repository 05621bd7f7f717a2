#pragma once

#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/SpriteSheet.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"
#include "editor/panels/TextSettingsModel.h"
#include "panels/RightClickGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <array>
#include <functional>

namespace lumigraf {

// The text settings dialog: a modeless, always-on-top borderless window over
// TextSettingsModel. Controls forward their changes to the model and show its values
// again with their signals blocked.
class Tadd_text_setup_form : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize FormSize{330, 440};

    Tadd_text_setup_form(editor::TextSettingsModel& model, QWidget* parent = nullptr);

    // The installed font families, sorted: the font list's items.
    static std::vector<std::string> installedFonts();

    void showValues();

    QPlainTextEdit& memo() { return m_memo; }
    QToolButton& boldButton() { return m_bold; }
    QComboBox& sizeList() { return m_sizes; }
    QSpinBox& widthBox() { return m_width; }
    QSpinBox& heightBox() { return m_height; }
    QMenu& macroMenu() { return m_menu; }
    QToolButton& symbolButton(int index) { return *m_symbols.at(std::size_t(index)); }

    // Puts text at the caret of the text box, replacing its selection.
    void insertText(const QString& text);

signals:
    // The dialog became the active window; it was hidden (closed).
    void activated();
    void hidden();

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void handle(const std::function<void()>& handler);
    void placeText();
    void placeSizes();
    void placeStyle();
    void placeShadow();
    QPushButton& swatch(QPushButton& button, const char* name, const QString& caption, QPoint at);
    void chooseColour(TColor current, const QString& title,
                      const std::function<void(TColor)>& chosen);
    std::vector<std::string> memoLines() const;

    editor::TextSettingsModel& m_model;
    SpriteSheet m_buttonSheet;
    RightClickGuard m_rightClicks{this};
    BackgroundPicture m_background{this};
    TKvoButton m_close{this}; // KvoButton1
    QPlainTextEdit m_memo{this};
    std::array<QToolButton*, 3> m_symbols{};
    QToolButton m_macroButton{this}; // SpeedButton8
    QMenu m_menu{this};              // PopupMenu1
    QComboBox m_fonts{this};
    QComboBox m_sizes{this};
    QSpinBox m_width{this};
    QSpinBox m_height{this};
    QSpinBox m_spacing{this};
    QCheckBox m_lockRatio{"Lock Ratio.", this};
    QToolButton m_bold{this};
    QToolButton m_italic{this};
    QToolButton m_underline{this};
    QToolButton m_vertical{this};
    std::array<QToolButton*, 3> m_alignments{};
    QPushButton m_textColour{this};
    QCheckBox m_shadow{"Shadow", this};
    QLabel m_distanceLabel{"Distance:", this};
    QSpinBox m_distance{this};
    QLabel m_softeningLabel{"Softening:", this};
    QSpinBox m_softening{this};
    QPushButton m_shadowColour{this};
    QCheckBox m_backgroundBox{"Background", this};
    QPushButton m_backgroundColour{this};
    TKvoImage m_ok{this};
};

} // namespace lumigraf
