#pragma once

#include "editor/ProgramState.h"

#include <QString>
#include <memory>
#include <optional>

namespace lumigraf {

class TForm1;
class Tprogress_form;
class TSetup;
class Tabout_form;
class Tlogo_flash;
class Tsure_Form;
class Tmain2;
class TRUN_FORM;
class PaneCommands;
class MouseWatch;

// Every window of the program, created once at start in a fixed order and kept until
// the end: they are hidden and shown, never made again, so their controls keep their
// values for the whole run.
class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TForm1& mainWindow() { return *m_form1; }
    Tmain2& editorWindow() { return *m_editor; }
    TRUN_FORM& outputDialog() { return *m_output; }
    PaneCommands& imageList() { return *m_imageList; }
    Tprogress_form& progressDialog() { return *m_progress; }
    Tsure_Form& sureDialog() { return *m_sure; }
    TSetup& setupDialog() { return *m_setup; }
    editor::ProgramState& state() { return m_state; }
    const MouseWatch* mouseWatch() const { return m_mouseWatch.get(); }

    // Shows the splash until it has faded out, then the main window, and runs until
    // the main window closes. startupPicture is the path the program was started with.
    int run(const std::optional<QString>& startupPicture);

private:
    void openEditor();
    void editorClosed();

    editor::ProgramState m_state;
    // Watches the mouse from start until the main window closes.
    std::unique_ptr<MouseWatch> m_mouseWatch;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<Tprogress_form> m_progress;
    std::unique_ptr<TSetup> m_setup;
    std::unique_ptr<Tabout_form> m_about;
    std::unique_ptr<Tlogo_flash> m_splash;
    std::unique_ptr<Tsure_Form> m_sure;
    // The list lives in the main window; destroyed before it.
    std::unique_ptr<PaneCommands> m_imageList;
    // The editor works on the list: destroyed before it.
    std::unique_ptr<Tmain2> m_editor;
    // Renders the editor's stack: destroyed before the editor.
    std::unique_ptr<TRUN_FORM> m_output;
};

} // namespace lumigraf
