#pragma once

#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/TKvoButton.h"

#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <functional>

namespace lumigraf {

// The about box: the version, and the maker's home page as a link.
class Tabout_form : public QDialog {
    Q_OBJECT
public:
    explicit Tabout_form(QWidget* parent = nullptr);

    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

private:
    std::function<void(const QUrl&)> m_openUrl;
    BackgroundPicture m_background{this};
    QLabel m_version{this};
    QLabel m_learnMore{this};
    ClickLabel m_link{this};
    TKvoButton m_close{this}; // KvoButton2
};

} // namespace lumigraf
