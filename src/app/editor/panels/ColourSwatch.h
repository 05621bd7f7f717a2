#pragma once

#include "layers/LayerRecords.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace lumigraf {

// A colour box that asks for a new colour when clicked (not with the right button);
// it takes the colour only when the user confirms.
class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    // Asks the user for a colour starting from the current one; none when cancelled.
    using Chooser = std::function<std::optional<QColor>(const QColor& current)>;

    explicit ColourSwatch(QWidget* parent);

    TColor colour() const { return m_colour; }
    // Shows the colour without announcing it.
    void setColour(TColor colour);
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // The dialog every swatch uses unless given another chooser.
    static std::optional<QColor> askColour(const QColor& current);

signals:
    void colourChosen(lumigraf::TColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor m_colour = kBlack;
    Chooser m_chooser = &ColourSwatch::askColour;
};

// A record colour (red in the low byte) as Qt sees it, and back.
QColor qtColour(TColor colour);
TColor recordColour(const QColor& colour);

} // namespace lumigraf
