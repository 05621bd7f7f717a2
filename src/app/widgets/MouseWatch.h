#pragma once

#include <QObject>
#include <QPoint>

namespace lumigraf {

// Sees every mouse event of the application before its target does (an application
// event filter) and keeps whether the left button is down, in the flag it was given
// (the program's shared state, which the editor's render reads as its draft flag),
// and where the mouse was last seen.
class MouseWatch : public QObject {
    Q_OBJECT
public:
    explicit MouseWatch(bool& leftButtonDown);
    ~MouseWatch() override;
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;

    // Between a left-button press and its release anywhere in the program's windows;
    // layers draw in draft quality meanwhile.
    bool LeftButtonDown() const { return m_leftButtonDown; }
    // Screen position of the mouse as last seen by the watch.
    QPoint HookCursorPos() const { return m_cursorPos; }

signals:
    // A left press on target (the editor hides its drop-down lists unless the press
    // is on them).
    void leftPressed(QObject* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool& m_leftButtonDown;
    QPoint m_cursorPos;
    // One press travels through the window and up the widget chain; it is counted once.
    const QEvent* m_lastPress = nullptr;
    quint64 m_lastPressStamp = 0;
};

} // namespace lumigraf
