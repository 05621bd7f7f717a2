/*
 * Names, places and connects the small controls that the editor's panels have in common. Most
 * functions set up a control the caller owns, while panelLabel and placeCompass create widgets
 * themselves. Picture buttons all pass through sheetButton, whether they come from the shared
 * editor sheet or a panel's own. The last two functions serve the handlers: one passes messages on
 * in order, the other stops a failed render from leaving a handler.
 */
#include "PanelControls.h"

#include "app/dialogs/DialogButtons.h"
#include "platform/Error.h"

#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

namespace lumigraf {

void placeControl(QWidget& control, const char* objectName, const QString& accessibleName,
                  const QRect& place) {
    control.setObjectName(objectName);
    control.setAccessibleName(accessibleName);
    control.setGeometry(place);
}

// The label belongs to parent, which deletes it; the returned pointer is for further changes.
// Spaces around the text are shown but left out of the accessible name.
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
    // Comes after the font is set, since bold text is wider and would be cut off at the size of
    // the plain font.
    label->adjustSize();
    return label;
}

// The accessible name serves as the tool tip too.
void panelButton(TKvoImage& button, const char* objectName, const QString& accessibleName,
                 int sheetRow, QPoint place) {
    sheetButton(button, objectName, accessibleName, accessibleName, editorButtonSheet(), sheetRow,
                place);
}

void sheetButton(TKvoImage& button, const char* objectName, const QString& accessibleName,
                 const QString& toolTip, const SpriteSheet& sheet, int sheetRow, QPoint place) {
    button.setObjectName(objectName);
    button.setAccessibleName(accessibleName);
    button.setToolTip(toolTip);
    button.setSheet(sheet, sheetRow);
    button.resetPicture(); // the normal cell, before any mouse has been over it
    button.move(place);
}

void placeBar(QSlider& bar, const char* objectName, const QString& accessibleName,
              const QRect& place, int low, int high) {
    bar.setObjectName(objectName);
    bar.setAccessibleName(accessibleName);
    // A range that leaves out the current value moves the bar and emits valueChanged, so call this
    // before connecting handlers that change a model.
    bar.setRange(low, high);
    bar.setGeometry(place);
}

// The lower end is fixed at 0, so a box for negative values needs a setRange of its own
// afterwards.
void placeNumberBox(QSpinBox& box, const char* objectName, const QString& accessibleName,
                    const QRect& place, int high, int step) {
    box.setObjectName(objectName);
    box.setAccessibleName(accessibleName);
    box.setRange(0, high);
    box.setSingleStep(step);
    box.setGeometry(place);
}

namespace {

// One button of the compass. Its picture comes from sheetRow, while column and row, each 0 to 2,
// give its place in the grid; the two are independent.
struct CompassButton {
    TAnchor anchor;
    const char* name;
    const char* hint;
    int sheetRow;
    int column;
    int row;
};

// In the order of the rows of the anchor sheet.
constexpr std::array<CompassButton, 9> kCompass{{
    {anLeftUp, "leftup_button", "Top left", 0, 0, 0},
    {anUp, "up_button", "Top", 1, 1, 0},
    {anRightUp, "rightup_button", "Top right", 2, 2, 0},
    {anRight, "right_button", "Right", 3, 2, 1},
    {anRightDown, "rightdown_button", "Bottom right", 4, 2, 2},
    {anDown, "down_button", "Bottom", 5, 1, 2},
    {anLeftDown, "leftdown_button", "Bottom left", 6, 0, 2},
    {anLeft, "left_button", "Left", 7, 0, 1},
    {anCenter, "center_button", "Centre", 8, 1, 1},
}};

} // namespace

void placeCompass(QWidget& panel, AnchorButtons& buttons, const SpriteSheet& sheet, QPoint place,
                  int step, const char* nameSuffix, CompassOrder order,
                  const std::function<void(TAnchor)>& pressed) {
    // A copy, because the table is constant and the reading order has to sort it.
    std::array<CompassButton, 9> compass = kCompass;
    if (order == CompassOrder::Reading) {
        // Sorting changes the order of creation, not the pictures or places. The fourth button
        // made is "right_button" in sheet order but "left_button" in reading order, and that one
        // still uses sheet row 7.
        std::sort(compass.begin(), compass.end(),
                  [](const CompassButton& a, const CompassButton& b) {
                      return a.row != b.row ? a.row < b.row : a.column < b.column;
                  });
    }
    for (const CompassButton& b : compass) {
        // Indexed by the anchor's value, so the array has the same layout in either order. at()
        // throws if an anchor does not fit the nine places.
        auto& button = buttons.at(std::size_t(b.anchor));
        // A button already in this place is deleted by the assignment.
        button = std::make_unique<TKvoImage>(&panel);
        const QByteArray objectName = QByteArray(b.name) + nameSuffix;
        // With place (186, 286) and step 16, "right_button" in column 2, row 1 lands at (218,
        // 302).
        sheetButton(*button, objectName.constData(), b.hint, b.hint, sheet, b.sheetRow,
                    place + QPoint(b.column * step, b.row * step));
        // The click comes long after the local table is gone, so the handler holds copies of the
        // anchor and of pressed, not references.
        const TAnchor anchor = b.anchor;
        QObject::connect(button.get(), &TKvoImage::triggered, &panel,
                         [pressed, anchor] { pressed(anchor); });
    }
}

// With no receiver set the messages are dropped, since calling an empty std::function would throw.
void showMessages(const PanelMessage& show, const std::vector<std::string>& messages) {
    if (!show) {
        return;
    }
    for (const std::string& message : messages) {
        show(QString::fromStdString(message));
    }
}

// Catches Error alone; other exceptions pass through. What the handler changed before the failure
// is not undone.
void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error&) {
        // The canvas keeps the last picture that could be drawn.
    }
}

} // namespace lumigraf
