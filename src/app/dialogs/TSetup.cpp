/*
 * Builds the settings dialog over a background picture, fills its controls from the stored
 * settings and writes two of them back on OK. The slider drives the read-only size box, and the
 * box's text is what gets saved. The three radio buttons stand for one GifAniOption, translated by
 * radio() in one direction and gifAniOption() in the other. Cancel and the close button both
 * reject, so neither of them writes anything.
 */
#include "TSetup.h"

#include "DialogButtons.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"
#include "platform/Error.h"

#include <QMessageBox>

namespace lumigraf {

namespace {
constexpr QSize SetupSize(469, 306);
} // namespace

// Works in a fixed order: controls get their ranges, connections and defaults first, and the
// stored values are applied at the end, over the defaults. A new stored setting should be read in
// that last part, or a default set later would replace it.
TSetup::TSetup(QWidget* parent, Settings settings)
    : QDialog(parent), m_settings(std::move(settings)) {
    setObjectName("Setup");
    setWindowTitle("Settings");
    makeBorderless(*this, SetupSize);
    m_background.setPicture(artwork("setup_background"));

    QFont bold = font();
    bold.setBold(true);

    m_textSizeTitle.setObjectName("Label4");
    m_textSizeTitle.setText("Text Size for Display");
    m_textSizeTitle.setFont(bold);
    makeOverlayLabel(m_textSizeTitle);
    m_textSizeTitle.setGeometry(30, 48, 300, 16);

    m_sizeCaption.setText("Size:");
    makeOverlayLabel(m_sizeCaption, true);
    m_sizeCaption.setGeometry(44, 80, 32, 22);
    m_sizeBox.setObjectName("LabeledEdit2");
    m_sizeBox.setReadOnly(true);
    m_sizeBox.setAlignment(Qt::AlignCenter);
    m_sizeBox.setGeometry(80, 80, 44, 22);
    m_displayTextSize.setObjectName("displaytextsize");
    // The range has to be set before a stored size is applied, since a slider forces its value
    // into its range; Qt's default maximum is 99, so a stored 100 would otherwise become 99.
    m_displayTextSize.setRange(0, 100);
    m_displayTextSize.setGeometry(140, 80, 290, 22);
    connect(&m_displayTextSize, &QSlider::valueChanged, this,
            [this](int value) { m_sizeBox.setText(QString::number(value)); });

    m_gifTitle.setObjectName("Label5");
    m_gifTitle.setText("Animated GIF Output Option");
    m_gifTitle.setFont(bold);
    makeOverlayLabel(m_gifTitle);
    m_gifTitle.setGeometry(30, 128, 300, 16);
    m_adaptPalette.setObjectName("RadioButton1");
    m_adaptPalette.setText("Adapt Palette");
    m_adaptPalette.setGeometry(44, 156, 120, 20);
    m_optimizePalette.setObjectName("RadioButton2");
    m_optimizePalette.setText("Optimize Palette");
    m_optimizePalette.setGeometry(176, 156, 130, 20);
    m_colorJitter.setObjectName("RadioButton3");
    m_colorJitter.setText("Color Jitter");
    m_colorJitter.setGeometry(320, 156, 110, 20);
    // The default when no stored option can be read. The three radio buttons share this dialog as
    // parent, so Qt makes them exclusive, and checking another one later clears this one.
    m_adaptPalette.setChecked(true);

    m_oversize.setObjectName("CheckBox1");
    m_oversize.setGeometry(30, 204, 20, 20);
    // Starts checked each time the dialog is built; unlike the text size and the palette option,
    // this choice is neither read from the settings nor written to them.
    m_oversize.setChecked(true);
    m_oversizeCaption.setText(
        "If you select the box, oversize images will be optimize in process.(Recommended)");
    m_oversizeCaption.setWordWrap(true);
    makeOverlayLabel(m_oversizeCaption);
    m_oversizeCaption.setGeometry(54, 204, 380, 34);
    m_oversizeCaption.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The caption is a label of its own because a QCheckBox does not wrap its text. A press on it
    // therefore has to be passed on to the box.
    connect(&m_oversizeCaption, &ClickLabel::pressed, &m_oversize, &QCheckBox::toggle);

    const SpriteSheet sheet = editorButtonSheet();
    m_ok.setObjectName("OK_button");
    m_ok.setAccessibleName("OK");
    m_ok.setSheet(sheet, EditorButtonRow::Ok);
    m_ok.move(278, 258);
    connect(&m_ok, &TKvoImage::triggered, this, &TSetup::confirm);
    m_cancel.setObjectName("cancel_button");
    m_cancel.setAccessibleName("Cancel");
    m_cancel.setSheet(sheet, EditorButtonRow::Cancel);
    m_cancel.move(364, 258);
    connect(&m_cancel, &TKvoImage::triggered, this, &QDialog::reject);
    m_close.setObjectName("sys_max");
    m_close.setAccessibleName("Close");
    m_close.setPicture(artwork("close_small"));
    // Placed from the right edge: 469 - 57 gives x = 412.
    m_close.move(SetupSize.width() - 57, 1);
    connect(&m_close, &TKvoButton::clicked, this, &QDialog::reject);

    // Read through m_settings, because the constructor's parameter has already been moved from.
    const int size = displayTextSizeFrom(m_settings.read(SetupKey::DisplayTextSize));
    m_displayTextSize.setValue(size);
    // Needed besides the slider's connection: setValue() emits valueChanged only on a change, so a
    // stored size equal to the slider's initial 0 would leave the box empty.
    m_sizeBox.setText(QString::number(size));
    // An empty result keeps the Adapt Palette default checked above.
    if (const auto option = gifAniOptionFrom(m_settings.read(SetupKey::GifAniOption))) {
        radio(*option).setChecked(true);
    }
}

QRadioButton& TSetup::radio(GifAniOption option) {
    switch (option) {
    case GifAniOption::OptimizePalette:
        return m_optimizePalette;
    case GifAniOption::ColorJitter:
        return m_colorJitter;
    default:
        return m_adaptPalette;
    }
}

// Tests two buttons and treats the remaining case as Adapt Palette, so a valid option comes back
// even if no button is checked. radio() falls back to the same button.
GifAniOption TSetup::gifAniOption() const {
    if (m_optimizePalette.isChecked()) {
        return GifAniOption::OptimizePalette;
    }
    if (m_colorJitter.isChecked()) {
        return GifAniOption::ColorJitter;
    }
    return GifAniOption::AdaptPalette;
}

// The dialog object can be shown again after a click closed it, so both image buttons are reset at
// each showing.
void TSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_ok.resetPicture();
    m_cancel.resetPicture();
}

// Saves the size first and the option second, inside one try block: if the first write throws, the
// second is not attempted. Either way the dialog is accepted after the warning, and the controls
// keep the chosen values for the windows that read them.
void TSetup::confirm() {
    try {
        m_settings.write(SetupKey::DisplayTextSize, m_sizeBox.text().toStdString());
        // Stored as the enumerator's number, so renumbering GifAniOption would change the meaning
        // of settings already saved.
        m_settings.write(SetupKey::GifAniOption, std::to_string(static_cast<int>(gifAniOption())));
    } catch (const Error& error) {
        QMessageBox::warning(this, "Lumigraf",
                             "The settings could not be saved: " +
                                 QString::fromStdString(error.what()));
    }
    accept();
}

} // namespace lumigraf
