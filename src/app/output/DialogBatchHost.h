#pragma once

#include "output/BatchHost.h"

#include <atomic>
#include <functional>

class QObject;

namespace lumigraf {

class TRUN_FORM;

// The output dialog's side of a batch run that works on a thread of its own: every
// call is carried over to the window's thread and waits there for its answer, so
// the window is only ever touched by its own thread. The cancel flag is read
// directly.
class DialogBatchHost : public BatchHost {
public:
    DialogBatchHost(TRUN_FORM& form, const std::atomic<bool>& cancel);

    OutputSettings outputSettings() override;
    void showMessage(const std::string& message) override;
    void pictureStarted(int index, int reached, int total) override;
    OverwriteAnswer askOverwrite(const OverwriteQuestion& question) override;
    void pictureDone(const PictureReport& report) override;
    bool askOpenFolder(const std::string& message) override;
    bool cancelRequested() override;
    void refreshList() override;
    void selectionChanged(int index) override;

    int written() const { return m_written; }
    int declined() const { return m_declined; }
    int failed() const { return m_failed; }

private:
    // Runs f on the window's thread and returns when it has.
    void onWindow(const std::function<void()>& f);

    TRUN_FORM& m_form;
    const std::atomic<bool>& m_cancel;
    // Touched on the window's thread only.
    int m_written = 0;
    int m_declined = 0;
    int m_failed = 0;
    std::vector<std::string> m_failures;
};

} // namespace lumigraf
