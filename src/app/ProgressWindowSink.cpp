/*
 * Shows a command's progress in the shared progress window: start opens a run, step updates gauge
 * and text, and finish closes the run.
 */
#include "ProgressWindowSink.h"

#include <QCoreApplication>

namespace lumigraf {

void ProgressWindowSink::start(const std::string& label, int maximum) {
    m_run.reset();
    m_label = QString::fromStdString(label);
    m_maximum = maximum;
    m_run.emplace(m_form, m_caller, m_label, maximum);
}

void ProgressWindowSink::step(int value) {
    m_form.gauge().setValue(value);
    m_form.label().setText(m_label + "  " +
                           QString::fromStdString(imagelist::progressCount(value, m_maximum)));
    // Lets the window repaint and a click on Cancel arrive, which cancelled then reports.
    QCoreApplication::processEvents();
}

bool ProgressWindowSink::cancelled() const {
    return m_form.cancelRequested();
}

void ProgressWindowSink::finish() {
    m_run.reset();
}

} // namespace lumigraf
