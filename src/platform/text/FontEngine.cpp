#include "FontEngine.h"

#include <QGuiApplication>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigraf {

namespace {

// QGuiApplication keeps references to these for its whole life.
int g_argc = 1;
char g_name[] = "lumigraf";
char* g_argv[] = {g_name, nullptr};

// Qt wants a private runtime folder and complains on every start when the session
// gives none (a cron job, a container, a test run): give it one of ours, made only
// by and for this user.
void ensureRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR")) {
        return;
    }
    const std::string folder = "/tmp/lumigraf-runtime-" + std::to_string(getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
        (info.st_mode & 077) == 0) {
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 0);
    }
}

} // namespace

FontEngineSession::FontEngineSession() {
    if (QGuiApplication::instance()) {
        return;
    }
    // No screen is needed to draw into pictures; a display, when there is one, is
    // not touched.
    ensureRuntimeFolder();
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    m_application = std::make_unique<QGuiApplication>(g_argc, g_argv);
}

FontEngineSession::~FontEngineSession() = default;

bool fontEngineReady() {
    return QGuiApplication::instance() != nullptr;
}

} // namespace lumigraf
