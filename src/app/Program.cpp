#include "Program.h"

#include "PaneCommands.h"
#include "TForm1.h"
#include "Tabout_form.h"
#include "Tlogo_flash.h"
#include "app/dialogs/TSetup.h"
#include "app/dialogs/Tprogress_form.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/MouseWatch.h"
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
    // The watch ends with the main window: nothing draws in draft quality after it.
    QObject::connect(m_form1.get(), &TForm1::closed, [this] { m_mouseWatch.reset(); });
}

Program::~Program() = default;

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
