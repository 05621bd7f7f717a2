#pragma once

#include "SureLogic.h"
#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/KvoButton.h"
#include "app/widgets/KvoImage.h"

#include <QDialog>
#include <QLabel>
#include <array>

namespace lumigraf {

// The confirmation dialog of the whole program: a message and one to four answers,
// following the protocol of SureState.
class Tsure_Form : public QDialog {
    Q_OBJECT
public:
    explicit Tsure_Form(QWidget* parent = nullptr, SureState& state = Sure);

    TKvoImage& button(SureButton which);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void answer(SureButton which);

    SureState& m_state;
    SureLogic m_logic;
    BackgroundPicture m_background{this};
    QLabel m_message{this}; // Label1
    TKvoImage m_ok{this};
    TKvoImage m_yesToAll{this};
    TKvoImage m_no{this};
    TKvoImage m_cancel{this};
    TKvoButton m_close{this}; // KvoButton2
};

// The program's confirmation dialog, made at start.
inline Tsure_Form* sure_Form = nullptr;

// The caller's side of the protocol: centre the dialog over caller, set mode and
// message, show it modally and return the answers (also left in Sure).
SureState askSure(const QWidget& caller, std::int32_t mode, const QString& message);

} // namespace lumigraf
