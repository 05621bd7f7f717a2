#pragma once

#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"
#include "platform/Settings.h"
#include "platform/SetupValues.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace lumigraf {

// The settings dialog: the text size of the editor's text boxes, the animated GIF
// palette option and the reduction of oversize pictures. Other windows read its
// controls whenever they need the values; OK also writes the first two to Setup.ini.
class TSetup : public QDialog {
    Q_OBJECT
public:
    explicit TSetup(QWidget* parent = nullptr, Settings settings = Settings());

    int displayTextSize() const { return m_displayTextSize.value(); }
    GifAniOption gifAniOption() const;
    bool optimizeOversize() const { return m_oversize.isChecked(); }

    QSlider& displayTextSizeBar() { return m_displayTextSize; }
    QLineEdit& sizeBox() { return m_sizeBox; }
    QRadioButton& radio(GifAniOption option);
    QCheckBox& oversizeBox() { return m_oversize; }
    TKvoImage& okButton() { return m_ok; }
    TKvoImage& cancelButton() { return m_cancel; }
    TKvoButton& closeButton() { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void confirm();

    Settings m_settings;
    BackgroundPicture m_background{this};
    QLabel m_textSizeTitle{this}; // Label4
    QLabel m_sizeCaption{this};   // LabeledEdit2's caption
    QLineEdit m_sizeBox{this};    // LabeledEdit2
    QSlider m_displayTextSize{Qt::Horizontal, this};
    QLabel m_gifTitle{this}; // Label5
    QRadioButton m_adaptPalette{this};
    QRadioButton m_optimizePalette{this};
    QRadioButton m_colorJitter{this};
    QCheckBox m_oversize{this}; // CheckBox1
    ClickLabel m_oversizeCaption{this};
    TKvoImage m_ok{this};
    TKvoImage m_cancel{this};
    TKvoButton m_close{this}; // sys_max
};

} // namespace lumigraf
