/*
 * Builds the window and runs the removal as a chain of single-shot timers: the first showEvent()
 * leads to tick(), then removeMenuEntry(), then deleteNext() once per path, and last finish().
 * Control returns to the event loop between these steps, which lets the window repaint while files
 * go. The deleting itself is left to m_remover, and m_next is the position in its list. A running
 * program or a menu entry that stays cuts the chain short through end().
 */
#include "TForm1.h"

#include "Prompts.h"
#include "UninstallTexts.h"
#include "Uninstaller.h"
#include "app/widgets/Skin.h"
#include "app/widgets/TKvoImage.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace lumigraf::uninstall {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* result = new QLabel(text, parent);
    result->setObjectName(name);
    result->setAccessibleName(text);
    result->move(at);
    result->adjustSize();
    return result;
}

} // namespace

// Only builds the window; the work waits for showEvent(). The remover and prompts are not owned
// and must outlive the window, while the widgets belong to their Qt parents.
TForm1::TForm1(Uninstaller* remover, bool running, Prompts& prompts, QString homePage)
    : m_remover(remover), m_running(running), m_prompts(prompts), m_homePage(std::move(homePage)) {
    setObjectName("TForm1");
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    // A fixed window with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(496, 360);

    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setAccessibleName("Uninstall Status");
    panel->setGeometry(0, 0, 496, 360);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);

    QLabel* status = label(panel, "status_label", "Uninstall Status", {27, 10});
    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    // Bold text is wider, so the size label() measured no longer fits.
    status->adjustSize();
    label(panel, "wait_label", "Please wait while Lumigraf is removed from your computer.",
          {43, 32});
    label(panel, "removing_label", "Uninstall Lumigraf...", {43, 80});
    m_pathLabel = label(panel, "path_label", QString(), {43, 100});
    // label() took the accessible name from the text, which is still empty here.
    m_pathLabel->setAccessibleName("Path being deleted");
    // The label was sized for an empty text; a fixed width makes room for the paths to come.
    m_pathLabel->resize(410, m_pathLabel->sizeHint().height());

    m_progress = new QProgressBar(panel);
    m_progress->setObjectName("ProgressBar1");
    m_progress->setAccessibleName("Progress");
    m_progress->setGeometry(44, 120, 410, 17);
    m_progress->setTextVisible(false);

    m_logo = new TKvoImage(panel);
    m_logo->setObjectName("logo_image");
    m_logo->setAccessibleName("Lumigraf");
    m_logo->setGeometry(433, 8, 48, 48);
    m_logo->setPicture(artwork("program_icon_48"));

    // It has no action: the deleting is not to be stopped half way.
    m_cancel = new QPushButton("Cancel", panel);
    m_cancel->setObjectName("Cancel_button");
    m_cancel->setAccessibleName("Cancel");
    m_cancel->setGeometry(408, 328, 75, 25);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window can be shown more than once, and tick() itself calls show(); the flag keeps a
    // second chain from starting.
    if (!m_started) {
        m_started = true;
        QTimer::singleShot(1000, this, &TForm1::tick);
    }
}

void TForm1::tick() {
    // Tested before m_remover, which may be null when the run was aborted.
    if (m_running) {
        m_prompts.tell(kTipCaption, QString::fromUtf8(kRunning), QMessageBox::Critical);
        end();
        return;
    }
    if (!m_remover) {
        return;
    }
    // With 5 paths the bar runs from 1 to 5, so the third path puts it half way. reset() sets it
    // back to before the first step.
    m_progress->setRange(1, static_cast<int>(m_remover->paths().size()));
    m_progress->reset();
    show();
    QTimer::singleShot(200, this, &TForm1::removeMenuEntry);
}

void TForm1::removeMenuEntry() {
    // Comes before the first deleteNext(), so a failure here ends the run with the listed paths
    // not yet touched.
    if (!m_remover->removeMenuEntry()) {
        m_prompts.tell(kTitle, kMenuEntryStays, QMessageBox::NoIcon);
        end();
        return;
    }
    deleteNext();
}

void TForm1::deleteNext() {
    // Testing first also covers an empty list, which goes straight to finish().
    if (m_next >= m_remover->paths().size()) {
        finish();
        return;
    }
    m_pathLabel->setText(QString::fromStdString(m_remover->paths()[m_next]));
    // No outcome is looked at here; the run goes on, and finish() reports the refused lines
    // together.
    m_remover->deleteLine(m_next);
    ++m_next;
    m_progress->setValue(static_cast<int>(m_next));
    // A timer in place of a loop lets the new path and progress be painted, and the calls do not
    // pile up on the stack.
    QTimer::singleShot(10, this, &TForm1::deleteNext);
}

void TForm1::finish() {
    if (!m_remover->refused().empty()) {
        // The empty string becomes a blank line between the introduction and the refused paths.
        QStringList lines{kRefusedIntro, QString()};
        for (const std::string& line : m_remover->refused()) {
            lines << QString::fromStdString(line);
        }
        m_prompts.tell(kTitle, lines.join('\n'), QMessageBox::Warning);
    }
    // With message boxes this waits for the user, so the home page opens only after the message is
    // closed.
    m_prompts.tell(kTipCaption, kRemoved, QMessageBox::Question);
    if (!m_homePage.isEmpty()) {
        QDesktopServices::openUrl(QUrl(m_homePage));
    }
    end();
}

void TForm1::end() {
    // Closing comes first, so the window is already closed when finished() reaches its receivers.
    close();
    emit finished();
}

} // namespace lumigraf::uninstall
