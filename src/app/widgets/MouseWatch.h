#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>

namespace lumigraf {

// 1 between a left-button press and its release anywhere in the program's windows;
// layers draw in draft quality meanwhile.
inline std::uint8_t LeftButtonDown = 0;
// Screen position of the mouse as last seen by the watch.
inline QPoint HookCursorPos;

// Sees every mouse event of the application before its target does (an application
// event filter) and keeps LeftButtonDown and HookCursorPos. Lives as long as the
// main window.
class MouseWatch : public QObject {
    Q_OBJECT
public:
    MouseWatch();
    ~MouseWatch() override;
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;

signals:
    // A left press on target (the editor hides its drop-down lists unless the press
    // is on them).
    void leftPressed(QObject* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One press travels through the window and up the widget chain; it is counted once.
    const QEvent* m_lastPress = nullptr;
    quint64 m_lastPressStamp = 0;
};

} // namespace lumigraf
