#pragma once

#include "../ProgressSink.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace lumigraf::imagelist {

// A plain Qt progress dialog centred over a window, for where the program's own
// progress dialog is not plugged in. Cancel stops the command before its next file.
class QtProgressSink : public ProgressSink {
public:
    explicit QtProgressSink(QWidget* over);
    ~QtProgressSink() override;

    void start(const std::string& label, int maximum) override;
    void step(int value) override;
    bool cancelled() const override;
    void finish() override;

private:
    QWidget* m_over;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace lumigraf::imagelist
