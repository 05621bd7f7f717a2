#pragma once

#include "app/widgets/TKvoImage.h"
#include "layers/Anchor.h"

#include <QDoubleSpinBox>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QSlider;
class QSpinBox;
class QWidget;

namespace lumigraf {

// The place every panel takes in its slot of the editor window.
inline constexpr QRect kPanelRect(0, 0, 242, 400);

// A decimal box that shows its value without trailing zeros ("10", "0.0001"), so the
// four-decimal edges fit the panel's narrow boxes.
class TrimmedDecimalBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QString textFromValue(double value) const override {
        const QString point = QRegularExpression::escape(locale().decimalPoint());
        return locale()
            .toString(value, 'f', decimals())
            .remove(QRegularExpression("(" + point + ")?0+$"));
    }
};

// Gives a control its name, accessible name and place.
void placeControl(QWidget& control, const char* objectName, const QString& accessibleName,
                  const QRect& place);
// A caption label; bold for the panels' headings.
QLabel* panelLabel(QWidget& parent, const char* objectName, const QString& text, QPoint place,
                   bool bold = false);
// The reset or OK picture button of a panel (rows of the editor's 75 x 29 sheet).
void panelButton(TKvoImage& button, const char* objectName, const QString& accessibleName,
                 int sheetRow, QPoint place);
// A picture button drawn from a row of a panel's own sheet, in its normal cell.
void sheetButton(TKvoImage& button, const char* objectName, const QString& accessibleName,
                 const QString& toolTip, const SpriteSheet& sheet, int sheetRow, QPoint place);

// A track bar of the panel with its range.
void placeBar(QSlider& bar, const char* objectName, const QString& accessibleName,
              const QRect& place, int low, int high);
// The number box beside a track bar: from 0 to high in steps of step.
void placeNumberBox(QSpinBox& box, const char* objectName, const QString& accessibleName,
                    const QRect& place, int high, int step);

// The order a panel makes its nine anchor buttons in, which is the order the tab key
// and a screen reader meet them.
enum class CompassOrder {
    SheetRows, // the rows of the anchor sheet: top left, clockwise, the centre last
    Reading,   // row by row, left to right
};
using AnchorButtons = std::array<std::unique_ptr<TKvoImage>, 9>;
// Makes the compass of anchor buttons of a panel: three by three picture buttons, step
// pixels apart from place, named "leftup_button" and so on with nameSuffix added. A
// click calls pressed with the button's anchor.
void placeCompass(QWidget& panel, AnchorButtons& buttons, const SpriteSheet& sheet, QPoint place,
                  int step, const char* nameSuffix, CompassOrder order,
                  const std::function<void(TAnchor)>& pressed);

// Where a panel's messages go: the editor shows them in its dialogs, tests collect them.
using PanelMessage = std::function<void(const QString&)>;
void showMessages(const PanelMessage& show, const std::vector<std::string>& messages);

// Runs a handler of the panel's model; a render that fails keeps the last picture.
void guarded(const std::function<void()>& handler);

} // namespace lumigraf
