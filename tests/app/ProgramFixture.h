// What the tests of the program's windows share: starting the program, opening the
// editor on pictures and pressing the mouse on a control.
#pragma once

#include "app/Program.h"
#include "app/TForm1.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/editor/Tmain2.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace lumigraf::apptest {

// Calls `act` once each time `target` is shown, after the show has finished: for
// answering a modal dialog that the action under test opens.
class OnShow : public QObject {
public:
    OnShow(QWidget& target, std::function<void()> act) : m_act(std::move(act)) {
        target.installEventFilter(this);
    }
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shown;
            QMetaObject::invokeMethod(this, m_act, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_act;
};

// A click in the middle of the control.
inline void click(QWidget& target, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&target, button, {}, QPoint(target.width() / 2, target.height() / 2));
}

// One mouse event at a point of the control, with the buttons held.
inline void mouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// Saves count JPEG pictures of size, each of one colour, the hue hueStep further on each
// time, at path(0), path(1) and so on.
inline void savePictures(const std::function<QString(int)>& path, int count, QSize size,
                         int hueStep) {
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * hueStep, 200, 200));
        QVERIFY(image.save(path(i), "JPEG"));
    }
}

// Starts the program and waits until its main window is on the screen.
inline void startProgram(std::unique_ptr<Program>& program) {
    program = std::make_unique<Program>();
    program->mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&program->mainWindow()));
}

// Hands the pictures over to the main window, opens the editor on them and waits until
// its tabs take clicks.
inline void openEditor(Program& program, const QStringList& pictures) {
    for (const QString& picture : pictures) {
        program.mainWindow().addHandedOverPicture(picture);
    }
    program.mainWindow().openEditor();
    QVERIFY(QTest::qWaitForWindowExposed(&program.editorWindow()));
    QTRY_VERIFY_WITH_TIMEOUT(!program.editorWindow().model().TabsLocked(), 5000);
}

// Answers with OK the confirmation dialog the next action opens, noting its mode and
// message.
inline void answerNextSure(Program& program, int& mode, QString& message) {
    QTimer::singleShot(0, [&program, &mode, &message] {
        Tsure_Form& sure = program.sureDialog();
        QVERIFY(sure.isVisible());
        mode = sure.state().SureMode;
        message = sure.state().SureMessage;
        sure.button(SureButton::Ok).invoke();
    });
}

} // namespace lumigraf::apptest
