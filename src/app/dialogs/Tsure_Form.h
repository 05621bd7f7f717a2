#pragma once

#include "SureLogic.h"
#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"

#include <QDialog>
#include <QLabel>
#include <array>

namespace lumigraf {

// The confirmation dialog of the whole program: a message and one to four answers,
// following the protocol of SureState. The program makes one and hands it to the
// windows that ask.
class Tsure_Form : public QDialog {
    Q_OBJECT
public:
    explicit Tsure_Form(QWidget* parent = nullptr);

    // The caller's side of the protocol: centre the dialog over caller, set mode and
    // message, show it modally and return the answers (also left in state()).
    SureState ask(const QWidget& caller, std::int32_t mode, const QString& message);
    SureState& state() { return m_state; }

    TKvoImage& button(SureButton which);
    // The hint of the message label: the full text of a name the message cuts short.
    void setMessageHint(const QString& hint);
    QString messageHint() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void answer(SureButton which);

    SureState m_state;
    SureLogic m_logic;
    BackgroundPicture m_background{this};
    QLabel m_message{this}; // Label1
    TKvoImage m_ok{this};
    TKvoImage m_yesToAll{this};
    TKvoImage m_no{this};
    TKvoImage m_cancel{this};
    TKvoButton m_close{this}; // KvoButton2
};

} // namespace lumigraf
