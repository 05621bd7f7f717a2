/*
 * Loads built-in pictures and dresses the standard Qt controls in the shared colours. applySkin()
 * sets the style, then the palette for the whole application, then a variant of it for two control
 * classes, and last the font. makeOverlayLabel() works on a single label, starting from the
 * palette that label already has.
 */
#include "Skin.h"

#include "SkinColours.h"
#include "platform/Error.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace lumigraf {

QImage artwork(const QString& name) {
    QImage picture(QStringLiteral(":/ui/") + name + QStringLiteral(".png"));
    // QImage reports a missing or unreadable picture only by being null, so the check turns that
    // into an error naming the picture.
    if (picture.isNull()) {
        throw Error("The program is incomplete: its picture \"" + name.toStdString() +
                    "\" is missing.");
    }
    return picture;
}

void applySkin(QApplication& app) {
    // Fusion paints from the palette, whereas a native style may ignore much of it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    using namespace SkinColours;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgba(Backdrop));
    palette.setColor(QPalette::WindowText, QColor::fromRgba(Text));
    palette.setColor(QPalette::Base, QColor::fromRgba(Well));
    palette.setColor(QPalette::AlternateBase, QColor::fromRgba(Panel));
    palette.setColor(QPalette::Text, QColor::fromRgba(Text));
    palette.setColor(QPalette::Button, QColor::fromRgba(PanelRaised));
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(Text));
    palette.setColor(QPalette::Highlight, QColor::fromRgba(Accent));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Link, QColor::fromRgba(AccentBright));
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgba(PanelRaised));
    palette.setColor(QPalette::ToolTipText, QColor::fromRgba(Text));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(MutedText));
    palette.setColor(QPalette::Light, QColor::fromRgba(PanelHover));
    palette.setColor(QPalette::Midlight, QColor::fromRgba(PanelRaised));
    palette.setColor(QPalette::Mid, QColor::fromRgba(Line));
    palette.setColor(QPalette::Dark, QColor::fromRgba(TitleStrip));
    palette.setColor(QPalette::Shadow, QColor(Qt::black));
    // The calls above set a role in all colour groups at once, so the disabled text has to be
    // overridden after them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, QColor::fromRgba(DisabledText));
    }
    app.setPalette(palette);
    // The chosen radio button's dot and the check box's tick are drawn in the Text
    // colour, which barely stands out on the dark well they sit in.
    QPalette marks = palette;
    // Only these two groups change, so a disabled control's mark keeps DisabledText.
    marks.setColor(QPalette::Active, QPalette::Text, QColor::fromRgba(AccentBright));
    marks.setColor(QPalette::Inactive, QPalette::Text, QColor::fromRgba(AccentBright));
    app.setPalette(marks, "QRadioButton");
    app.setPalette(marks, "QCheckBox");
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size keeps the text in proportion to the artwork; a point size would vary with the
    // screen's DPI.
    font.setPixelSize(12);
    app.setFont(font);
}

void makeOverlayLabel(QWidget& label, bool muted) {
    QPalette palette = label.palette();
    // Sets the colour in all groups, so a disabled label keeps it too.
    palette.setColor(QPalette::WindowText,
                     QColor::fromRgba(muted ? SkinColours::MutedText : SkinColours::Text));
    label.setPalette(palette);
    // Auto-fill would paint the label's background colour over the picture behind it.
    label.setAutoFillBackground(false);
    label.setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace lumigraf
