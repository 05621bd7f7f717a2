#pragma once

#include <memory>

class QGuiApplication;

namespace lumigraf {

// Text is drawn by Qt's font engine, which needs a QGuiApplication. Programs with
// windows make their own; programs without (the command line, tests) hold one of
// these for their whole run, which makes a window-less one if none exists yet.
class FontEngineSession {
public:
    FontEngineSession();
    ~FontEngineSession();
    FontEngineSession(const FontEngineSession&) = delete;
    FontEngineSession& operator=(const FontEngineSession&) = delete;

private:
    std::unique_ptr<QGuiApplication> m_application;
};

// Whether text can be drawn now (some QGuiApplication exists).
bool fontEngineReady();

} // namespace lumigraf
