/*
 * Lays out the about box: a fixed-size borderless dialog with the version, a line of text, a link
 * and a close button over one background picture. The link shows the configured home page, or
 * names the help page when none is set, and a press passes homePage() to the URL opener.
 */
#include "Tabout_form.h"

#include "TForm1.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"
#include "app/widgets/SkinColours.h"
#include "platform/Settings.h"

#include <QDesktopServices>

namespace lumigraf {

namespace {
constexpr QSize AboutSize(400, 234);
}

Tabout_form::Tabout_form(QWidget* parent)
    : QDialog(parent), m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    setObjectName("about_form");
    setWindowTitle("About Lumigraf");
    makeBorderless(*this, AboutSize);
    m_background.setPicture(artwork("about"));

    m_version.setObjectName("version");
    m_version.setText("4.1");
    QFont bold = m_version.font();
    bold.setBold(true);
    bold.setPixelSize(13);
    m_version.setFont(bold);
    makeOverlayLabel(m_version);
    m_version.move(194, 129);
    // Comes after the font and text are set, because adjustSize() measures with both.
    m_version.adjustSize();

    m_learnMore.setText("Learn more information please visit");
    makeOverlayLabel(m_learnMore, true);
    m_learnMore.move(140, 164);
    m_learnMore.adjustSize();

    m_link.setObjectName("link");
    // homePage() makes the same choice on an empty address; change both together, or the text will
    // name a different page from the one that opens.
    const std::string address = Settings().read(SetupKey::HomePage);
    m_link.setText(address.empty() ? QStringLiteral("the help page")
                                   : QString::fromStdString(address));
    QFont underlined = m_link.font();
    underlined.setUnderline(true);
    m_link.setFont(underlined);
    makeOverlayLabel(m_link);
    QPalette blue = m_link.palette();
    blue.setColor(QPalette::WindowText, QColor::fromRgba(SkinColours::AccentBright));
    m_link.setPalette(blue);
    m_link.setCursor(Qt::PointingHandCursor);
    m_link.move(140, 184);
    m_link.adjustSize();
    connect(&m_link, &ClickLabel::pressed, this, [this] { m_openUrl(homePage()); });

    m_close.setObjectName("KvoButton2");
    m_close.setAccessibleName("Close");
    m_close.setPicture(artwork("close_small"));
    m_close.move(343, 1);
    connect(&m_close, &TKvoButton::clicked, this, &QDialog::close);
}

} // namespace lumigraf
