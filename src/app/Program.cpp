#include "Program.h"

#include "PaneCommands.h"
#include "TForm1.h"
#include "Tabout_form.h"
#include "Tlogo_flash.h"
#include "app/dialogs/TSetup.h"
#include "app/dialogs/Tprogress_form.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/editor/Tmain2.h"
#include "app/output/TRUN_FORM.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/MouseWatch.h"
#include "imagelist/view/ImageListPane.h"
#include "platform/Settings.h"

#include <QApplication>

namespace lumigraf {

Program::Program()
    : m_mouseWatch(std::make_unique<MouseWatch>(m_state.LeftButtonDown)),
      m_form1(std::make_unique<TForm1>(m_state)), m_progress(std::make_unique<Tprogress_form>()),
      m_setup(std::make_unique<TSetup>()), m_about(std::make_unique<Tabout_form>()),
      m_splash(std::make_unique<Tlogo_flash>()), m_sure(std::make_unique<Tsure_Form>()) {
    m_imageList = std::make_unique<PaneCommands>(*m_form1, *m_progress, *m_sure, Settings());
    m_form1->attachImageList(m_imageList.get());
    m_form1->attachSetup(m_setup.get());
    m_form1->attachAbout(m_about.get());
    m_form1->attachSure(m_sure.get());
    m_editor =
        std::make_unique<Tmain2>(m_state, m_imageList->pane().list(),
                                 [setup = m_setup.get()] { return setup->optimizeOversize(); });
    m_editor->attachSure(m_sure.get());
    m_output = std::make_unique<TRUN_FORM>(m_state, m_imageList->pane().list(), Settings());
    m_output->attachSure(m_sure.get());
    m_output->setDesignSource(&m_editor->model());
    // Pictures overwritten after "Yes to all": the preview reloads the current one.
    QObject::connect(m_output.get(), &TRUN_FORM::listRefreshed, [this] {
        imagelist::ImageListPane& pane = m_imageList->pane();
        pane.LoadPreview();
        pane.repaintList();
    });
    m_editor->attachOutput(m_output.get());
    m_editor->attachProgress(m_progress.get());
    QObject::connect(m_form1.get(), &TForm1::editorRequested, [this] { openEditor(); });
    QObject::connect(m_editor.get(), &Tmain2::closed, [this] { editorClosed(); });
    // The watch ends with the main window: nothing draws in draft quality after it.
    QObject::connect(m_form1.get(), &TForm1::closed, [this] { m_mouseWatch.reset(); });
}

Program::~Program() = default;

// The editor takes the main window's place on the screen, and gives it back.
void Program::openEditor() {
    const QPoint place = m_form1->pos();
    m_form1->hide();
    m_editor->open(place);
}

void Program::editorClosed() {
    const QPoint place = m_editor->pos();
    m_form1->show();
    // Shown again, the main window centres itself; it belongs where the editor was.
    m_form1->move(place);
}

int Program::run(const std::optional<QString>& startupPicture) {
    if (startupPicture) {
        m_form1->addStartupPicture(*startupPicture);
    }
    centreOnScreen(*m_splash);
    m_splash->exec();
    m_splash.reset();

    QObject::connect(m_form1.get(), &TForm1::closed, qApp, &QApplication::quit,
                     Qt::QueuedConnection);
    m_form1->show();
    return QApplication::exec();
}

} // namespace lumigraf
