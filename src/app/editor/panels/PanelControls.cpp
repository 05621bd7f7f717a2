#include "PanelControls.h"

#include "app/dialogs/DialogButtons.h"
#include "platform/Error.h"

#include <QLabel>

namespace lumigraf {

void placeControl(QWidget& control, const char* objectName, const QString& accessibleName,
                  const QRect& place) {
    control.setObjectName(objectName);
    control.setAccessibleName(accessibleName);
    control.setGeometry(place);
}

QLabel* panelLabel(QWidget& parent, const char* objectName, const QString& text, QPoint place,
                   bool bold) {
    auto* label = new QLabel(text, &parent);
    label->setObjectName(objectName);
    label->setAccessibleName(text.trimmed());
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->move(place);
    label->adjustSize();
    return label;
}

void panelButton(TKvoImage& button, const char* objectName, const QString& accessibleName,
                 int sheetRow, QPoint place) {
    button.setObjectName(objectName);
    button.setAccessibleName(accessibleName);
    button.setToolTip(accessibleName);
    button.setSheet(editorButtonSheet(), sheetRow);
    button.resetPicture(); // the normal cell, before any mouse has been over it
    button.move(place);
}

void showMessages(const PanelMessage& show, const std::vector<std::string>& messages) {
    if (!show) {
        return;
    }
    for (const std::string& message : messages) {
        show(QString::fromStdString(message));
    }
}

void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error&) {
        // The canvas keeps the last picture that could be drawn.
    }
}

} // namespace lumigraf
