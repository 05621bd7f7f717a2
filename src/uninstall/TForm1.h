#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumigraf {
class TKvoImage;
}

namespace lumigraf::uninstall {

class Prompts;
class Uninstaller;

// The uninstaller's one window. A second after it shows it either reports that the
// program runs, or removes the desktop menu entry and deletes the list's paths one by
// one with the path and the progress on view, and says when it is done.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // remover is the loaded stage-2 work, or nothing when the run was aborted;
    // running says the program was found running. homePage, when not empty, is opened
    // once everything is deleted.
    TForm1(Uninstaller* remover, bool running, Prompts& prompts, QString homePage = {});

signals:
    // Emitted as the window closes itself at the end of its work.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();
    void removeMenuEntry();
    void deleteNext();
    void finish();
    void end();

    Uninstaller* m_remover;
    bool m_running;
    Prompts& m_prompts;
    QString m_homePage;
    bool m_started = false;
    std::size_t m_next = 0;

    QLabel* m_pathLabel;
    QProgressBar* m_progress;
    TKvoImage* m_logo;
    QPushButton* m_cancel;
};

} // namespace lumigraf::uninstall
