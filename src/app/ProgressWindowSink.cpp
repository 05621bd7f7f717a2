#include "ProgressWindowSink.h"

#include "output/CancelRequested.h"

#include <QCoreApplication>

namespace lumigraf {

void ProgressWindowSink::start(const std::string& label, int maximum) {
    m_run.reset();
    m_run.emplace(m_form, m_caller, QString::fromStdString(label), maximum);
}

void ProgressWindowSink::step(int value) {
    m_form.gauge().setValue(value);
    QCoreApplication::processEvents();
}

bool ProgressWindowSink::cancelled() const {
    return CancelRequested != 0;
}

void ProgressWindowSink::finish() {
    m_run.reset();
}

} // namespace lumigraf
