#pragma once

#include "app/widgets/TKvoImage.h"

#include <QDoubleSpinBox>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QLabel;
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

// Where a panel's messages go: the editor shows them in its dialogs, tests collect them.
using PanelMessage = std::function<void(const QString&)>;
void showMessages(const PanelMessage& show, const std::vector<std::string>& messages);

// Runs a handler of the panel's model; a render that fails keeps the last picture.
void guarded(const std::function<void()>& handler);

} // namespace lumigraf
