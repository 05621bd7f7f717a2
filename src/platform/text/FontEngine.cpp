#include "FontEngine.h"

#include <QGuiApplication>
#include <cstdlib>

namespace lumigraf {

namespace {

// QGuiApplication keeps references to these for its whole life.
int g_argc = 1;
char g_name[] = "lumigraf";
char* g_argv[] = {g_name, nullptr};

} // namespace

FontEngineSession::FontEngineSession() {
    if (QGuiApplication::instance()) {
        return;
    }
    // No screen is needed to draw into pictures; a display, when there is one, is
    // not touched.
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
