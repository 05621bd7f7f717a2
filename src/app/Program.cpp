#include "Program.h"

#include "AboutBox.h"
#include "MainWindow.h"
#include "PaneCommands.h"
#include "SplashWindow.h"
#include "app/widgets/Borderless.h"
#include "output/ProgressDialog.h"
#include "output/SetupDialog.h"
#include "output/SureDialog.h"
#include "platform/Settings.h"

#include <QApplication>

namespace lumigraf {

Program::Program()
    : m_form1(std::make_unique<TForm1>()), m_progress(std::make_unique<Tprogress_form>()),
      m_setup(std::make_unique<TSetup>()), m_about(std::make_unique<Tabout_form>()),
      m_splash(std::make_unique<Tlogo_flash>()), m_sure(std::make_unique<Tsure_Form>()) {
    m_imageList = std::make_unique<PaneCommands>(*m_form1, *m_progress, Settings());
    m_form1->attachImageList(m_imageList.get());
    m_form1->attachSetup(m_setup.get());
    m_form1->attachAbout(m_about.get());
    progress_form = m_progress.get();
    Setup = m_setup.get();
    sure_Form = m_sure.get();
}

Program::~Program() {
    progress_form = nullptr;
    Setup = nullptr;
    sure_Form = nullptr;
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
