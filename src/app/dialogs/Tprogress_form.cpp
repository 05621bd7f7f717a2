/*
 * Shows the progress of a long command that runs on the GUI thread. A ProgressRun borrows the
 * window for its own lifetime: its constructor prepares and shows it, next() moves the bar, and
 * its destructor closes it. Since the command blocks the event loop, painting and clicks on Cancel
 * get through only while processEvents() runs. Cancel merely sets a flag, which the command learns
 * of from next().
 */
#include "Tprogress_form.h"

#include "DialogButtons.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"

#include <QCoreApplication>

namespace lumigraf {

namespace {
constexpr QSize ProgressSize(381, 102);
const QString IdleText = QStringLiteral("Current Progress :");
} // namespace

Tprogress_form::Tprogress_form(QWidget* parent) : QWidget(parent) {
    setObjectName("progress_form");
    setWindowTitle("Lumigraf");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    makeBorderless(*this, ProgressSize);
    m_background.setPicture(artwork("progress_background"));
    m_background.setDraggable(false);

    m_label.setObjectName("Label4");
    m_label.setText(IdleText);
    makeOverlayLabel(m_label);
    m_label.setGeometry(22, 34, 250, 16);

    m_gauge.setObjectName("Gauge1");
    m_gauge.setTextVisible(false);
    m_gauge.setGeometry(22, 58, 250, 14);
    // Minimum and maximum both 0 make Qt show a busy bar; a ProgressRun replaces the range with
    // its item count.
    m_gauge.setRange(0, 0);

    m_cancel.setObjectName("cancel_button");
    m_cancel.setAccessibleName("Cancel");
    m_cancel.setSheet(editorButtonSheet(), EditorButtonRow::Cancel);
    m_cancel.move(288, 50);
    m_cancel.resetPicture();
    connect(&m_cancel, &TKvoImage::triggered, this, [this] {
        m_cancelRequested = true;
        close();
    });
}

ProgressRun::ProgressRun(Tprogress_form& form, const QWidget& caller, const QString& text,
                         int count)
    : m_form(form) {
    m_form.label().setText(text);
    // The flag outlasts the run it cancelled, so without this the first next() of a new run would
    // return false.
    m_form.clearCancel();
    centreOver(m_form, caller);
    m_form.setWindowOpacity(1.0);
    m_form.show();
    m_form.raise();
    // The range comes before the value, since the bar still has the limits and position of the
    // previous run.
    m_form.gauge().setRange(0, count);
    m_form.gauge().setValue(0);
    QCoreApplication::processEvents();
}

// Also runs when the command leaves early or throws, so the window does not stay on screen.
ProgressRun::~ProgressRun() {
    m_form.label().setText(IdleText);
    m_form.close();
    QCoreApplication::processEvents();
}

// A click is noticed one call late: if Cancel is pressed during the processEvents() of the second
// call, that call still returns true, the second item is processed, and the third call returns
// false.
bool ProgressRun::next() {
    if (m_form.cancelRequested()) {
        return false;
    }
    m_form.gauge().setValue(m_form.gauge().value() + 1);
    QCoreApplication::processEvents();
    return true;
}

} // namespace lumigraf
