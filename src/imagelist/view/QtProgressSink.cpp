/*
 * Shows a command's progress in a dialog that exists from start() on. The command calls start(),
 * then step() as it advances, reads cancelled() between steps and ends with finish(). Events are
 * processed in these calls, so the dialog repaints and its Cancel button works while the command
 * holds the thread.
 */
#include "QtProgressSink.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace lumigraf::imagelist {

QtProgressSink::QtProgressSink(QWidget* over) : m_over(over) {}

QtProgressSink::~QtProgressSink() = default;

void QtProgressSink::start(const std::string& label, int maximum) {
    // A window of its own, since the window it stands over is disabled meanwhile.
    m_dialog =
        std::make_unique<QProgressDialog>(QString::fromStdString(label), QStringLiteral("Cancel"),
                                          0, maximum, nullptr, Qt::WindowStaysOnTopHint);
    m_dialog->setMinimumDuration(0);
    // By default the dialog resets and hides itself at its maximum; here it stays until finish()
    // closes it.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    if (m_over) {
        // window() gives the top-level window, even when m_over is a widget inside one.
        const QRect over = m_over->window()->frameGeometry();
        m_dialog->move(over.left() + over.width() / 2 - m_dialog->width() / 2,
                       over.top() + over.height() / 2 - m_dialog->height() / 2);
    }
    m_dialog->show();
    QCoreApplication::processEvents();
}

void QtProgressSink::step(int value) {
    if (m_dialog) {
        m_dialog->setValue(value);
    }
    QCoreApplication::processEvents();
}

bool QtProgressSink::cancelled() const {
    return m_dialog && m_dialog->wasCanceled();
}

void QtProgressSink::finish() {
    if (m_dialog) {
        m_dialog->setLabelText(QString::fromUtf8(kIdleLabel));
        m_dialog->close();
    }
    QCoreApplication::processEvents();
}

} // namespace lumigraf::imagelist
