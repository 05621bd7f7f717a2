/*
 * Starts the program, or passes the picture named on the command line to an instance that is
 * already running and exits with 0. In the first instance, the window is built and connected
 * before listening begins, and Program::run() supplies the exit code.
 */
#include "Program.h"
#include "SingleInstance.h"
#include "TForm1.h"
#include "app/widgets/Skin.h"
#include "platform/Error.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char* argv[]) {
    using namespace lumigraf;
    std::optional<std::string> picture;
    if (argc > 1) {
        picture = argv[1];
    }
    // Decided before the application object exists: a later start opens no window
    // and needs no display.
    SingleInstance instance;
    if (instance.handOver(picture)) {
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumigraf");
    // Closing the last window does not end the event loop; the program has to quit explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        applySkin(app);
        Program program;
        // Connected before listen(), so that a path received early already has its receiver.
        QObject::connect(&instance, &SingleInstance::pathReceived, &program.mainWindow(),
                         &TForm1::addHandedOverPicture);
        instance.listen();
        // Decodes the raw argument bytes as a file name in the system's encoding.
        return program.run(picture ? std::optional(QFile::decodeName(picture->c_str()))
                                   : std::nullopt);
    } catch (const Error& error) {
        std::fprintf(stderr, "lumigraf: %s\n", error.what());
        QMessageBox::critical(nullptr, "Lumigraf", QString::fromStdString(error.what()));
        return 1;
    }
}
