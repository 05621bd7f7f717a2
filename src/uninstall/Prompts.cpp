/*
 * Shows questions and messages as modal message boxes, so each call returns only after the user
 * has closed the box.
 */
#include "Prompts.h"

namespace lumigraf::uninstall {

bool MessageBoxPrompts::ask(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    // Any answer other than Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompts::tell(const QString& caption, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.exec();
}

} // namespace lumigraf::uninstall
