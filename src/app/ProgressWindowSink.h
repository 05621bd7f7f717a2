#pragma once

#include "app/dialogs/Tprogress_form.h"
#include "imagelist/ProgressSink.h"

#include <QString>
#include <optional>

namespace lumigraf {

// The image list's long commands reported in the program's progress window, centred
// over the window that started them; Cancel there stops them before the next file.
class ProgressWindowSink : public imagelist::ProgressSink {
public:
    ProgressWindowSink(Tprogress_form& form, const QWidget& caller)
        : m_form(form), m_caller(caller) {}

    void start(const std::string& label, int maximum) override;
    void step(int value) override;
    bool cancelled() const override;
    void finish() override;

private:
    Tprogress_form& m_form;
    const QWidget& m_caller;
    std::optional<ProgressRun> m_run;
    QString m_label;
    int m_maximum = 0;
};

} // namespace lumigraf
