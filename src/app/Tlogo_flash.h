#pragma once

#include "SplashFade.h"
#include "app/widgets/BackgroundPicture.h"

#include <QDialog>
#include <QTimer>

namespace lumigraf {

// The splash shown once at start: it fades in, holds, and fades out; a click makes
// it hurry.
class Tlogo_flash : public QDialog {
    Q_OBJECT
public:
    explicit Tlogo_flash(QWidget* parent = nullptr);

    const SplashFade& fade() const { return m_fade; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();

    SplashFade m_fade;
    QTimer m_stepTimer;
    QTimer m_holdTimer;
    BackgroundPicture m_picture{this};
};

} // namespace lumigraf
