// lumigraf-uninstall: removes an installation made by the installer. Started from the
// installation folder it asks, checks that the program is not running, and hands over
// to a copy of itself in the temporary folder, which deletes what Uninstall.txt names.

#include "InstallNames.h"
#include "ProcessScan.h"
#include "Prompts.h"
#include "TForm1.h"
#include "UninstallTexts.h"
#include "Uninstaller.h"
#include "app/widgets/AccessibleRoles.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

using namespace lumigraf::uninstall;
namespace fs = std::filesystem;

namespace {

int showWindow(QApplication& app, Uninstaller* remover, bool running, Prompts& prompts) {
    TForm1 window(remover, running, prompts, QStringLiteral(LUMIGRAF_HOME_PAGE));
    window.show();
    return app.exec();
}

// The installation folder stage 1 hands to its copy; started without one, stage 2
// works on its own folder.
fs::path installFolderArgument(const QStringList& arguments, const fs::path& own) {
    const qsizetype at = arguments.indexOf("--folder");
    if (at > 0 && at + 1 < arguments.size()) {
        return arguments.at(at + 1).toStdString();
    }
    return own;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The name only: a display name would be added to every message box's caption.
    QApplication::setApplicationName(kTitle);
    lumigraf::installAccessibleRoles();
    MessageBoxPrompts prompts;

    // The real file, links resolved, as the system started it.
    const fs::path executable = QCoreApplication::applicationFilePath().toStdString();
    const fs::path folder = executable.parent_path();

    if (Uninstaller::stageOf(executable.filename().string()) ==
        Uninstaller::Stage::CopyAndRestart) {
        if (!prompts.ask(kTipCaption, kQuestion)) {
            return 0;
        }
        if (programRunning(folder)) {
            return showWindow(app, nullptr, true, prompts);
        }
        const fs::path temporary = QDir::tempPath().toStdString();
        const auto copy = Uninstaller::makeTemporaryCopy(executable, folder, temporary);
        if (!copy || !QProcess::startDetached(QString::fromStdString(copy->string()),
                                              {"--folder", QString::fromStdString(folder)},
                                              QString::fromStdString(copy->parent_path()))) {
            prompts.tell(kTitle, QString(kCopyFailed).arg(QDir::tempPath()), QMessageBox::Critical);
            return 1;
        }
        return 0;
    }

    Uninstaller remover(folder, installFolderArgument(QCoreApplication::arguments(), folder));
    int status = 0;
    switch (remover.load()) {
    case UninstallList::Status::Unreadable:
        prompts.tell(kTitle, kListUnreadable, QMessageBox::NoIcon);
        break;
    case UninstallList::Status::WrongMarker:
        prompts.tell(kTitle, kListWrongMarker, QMessageBox::NoIcon);
        break;
    case UninstallList::Status::Loaded:
        status = showWindow(app, &remover, false, prompts);
        break;
    }
    // The copy stage 1 made leaves nothing behind in the temporary folder.
    Uninstaller::removeTemporaryCopy(executable, QDir::tempPath().toStdString());
    return status;
}
