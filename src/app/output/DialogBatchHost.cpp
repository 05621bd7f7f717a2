/*
 * Lets a batch that may run on another thread use the output dialog. Calls that touch the dialog
 * go through onWindow(), which runs them on the window's thread and waits, so answers can be
 * returned as plain values. pictureDone() collects counts and failure texts as the batch goes on,
 * and askOpenFolder() reports them before its closing question. Cancelling is the exception: it is
 * an atomic flag, read directly from the calling thread.
 */
#include "DialogBatchHost.h"

#include "TRUN_FORM.h"
#include "imagelist/ProgressSink.h"
#include "platform/PathText.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace lumigraf {

namespace {

// These select the kind of question in the first argument of the form's ask().
constexpr std::int32_t OkCancel = 0;
constexpr std::int32_t OkOnly = 1;
constexpr std::int32_t FourAnswers = 2;
constexpr std::size_t FailuresListed = 8;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// The gauge and label of the dialog while the image list reloads its entries.
class GaugeProgress : public imagelist::ProgressSink {
public:
    GaugeProgress(OutputDialogModel& model, const std::function<void()>& show,
                  const std::atomic<bool>& cancel)
        : m_model(model), m_show(show), m_cancel(cancel) {}
    void start(const std::string& label, int maximum) override {
        m_model.setProgressLabel(label);
        m_model.startProgress(maximum);
        m_show();
    }
    void step(int value) override {
        m_model.setProgress(value);
        m_show();
        // The reload runs on the window's thread, so without this the dialog would neither repaint
        // nor take clicks until it ended. The cancel flag is held by reference, so a change made
        // during these events is seen by the next cancelled().
        QCoreApplication::processEvents();
    }
    bool cancelled() const override { return m_cancel; }
    void finish() override {}

private:
    OutputDialogModel& m_model;
    std::function<void()> m_show;
    const std::atomic<bool>& m_cancel;
};

} // namespace

DialogBatchHost::DialogBatchHost(TRUN_FORM& form, const std::atomic<bool>& cancel)
    : m_form(form), m_cancel(cancel) {}

// Runs f on the window's thread and returns when it is done. Callers rely on this wait: their
// functions capture local variables by reference and write results into them. The window's thread
// must be handling events, or the caller waits on.
void DialogBatchHost::onWindow(const std::function<void()>& f) {
    // A blocking queued call from the window's own thread would wait for itself forever, so f is
    // called directly.
    if (QThread::currentThread() == m_form.thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(&m_form, f, Qt::BlockingQueuedConnection);
}

OutputSettings DialogBatchHost::outputSettings() {
    OutputSettings settings;
    onWindow([&] { settings = m_form.m_model.outputSettings(); });
    return settings;
}

void DialogBatchHost::showMessage(const std::string& message) {
    onWindow([&] { m_form.ask(OkOnly, text(message)); });
}

void DialogBatchHost::pictureStarted(int /*index*/, int reached, int total) {
    onWindow([&] {
        // The gauge is restarted only when the total changes: going from 3 of 10 to 4 of 10 just
        // moves the value.
        if (m_form.m_model.gaugeMaximum() != total) {
            m_form.m_model.startProgress(total);
        }
        m_form.m_model.setProgress(reached);
        m_form.showProgress();
    });
}

OverwriteAnswer DialogBatchHost::askOverwrite(const OverwriteQuestion& question) {
    // No is the answer that remains when none of the flags below is set.
    OverwriteAnswer answer = OverwriteAnswer::No;
    onWindow([&] {
        const SureState state =
            m_form.ask(FourAnswers, text(question.message), text(question.hint));
        // The order matters if several flags are set: Cancel wins over Yes to all, which wins over
        // a single Yes.
        if (state.SureCancelled) {
            answer = OverwriteAnswer::Cancel;
        } else if (state.SureYesToAll) {
            answer = OverwriteAnswer::YesToAll;
        } else if (state.SureAnswerYes) {
            answer = OverwriteAnswer::Ok;
        }
    });
    return answer;
}

// Keeps the tally for askOpenFolder(). It is changed inside onWindow(), on the same thread that
// later reads it.
void DialogBatchHost::pictureDone(const PictureReport& report) {
    onWindow([&] {
        switch (report.status) {
        case PictureStatus::Written:
            ++m_written;
            if (report.damaged) {
                // Written from what could be decoded: said with the failures.
                m_failures.push_back(fileNameOf(report.sourcePath) +
                                     ": written, but the picture is damaged");
            }
            break;
        case PictureStatus::Declined:
            ++m_declined;
            break;
        case PictureStatus::Failed:
            ++m_failed;
            // A reason is listed as it stands; without one, the file name is used so that the
            // picture can still be identified.
            m_failures.push_back(report.reason.empty()
                                     ? fileNameOf(report.sourcePath) + ": not written"
                                     : report.reason);
            break;
        // A cancelled picture enters none of the three counts.
        case PictureStatus::Cancelled:
            break;
        }
    });
}

bool DialogBatchHost::askOpenFolder(const std::string& message) {
    bool open = false;
    onWindow([&] {
        // The list is tested as well as the count because a damaged picture counts as written: one
        // such picture alone gives "1 written, 0 skipped, 0 failed:" and its line.
        if (m_failed > 0 || !m_failures.empty()) {
            // Pictures that could not be written are named before the closing question.
            QString summary = QString("%1 written, %2 skipped, %3 failed:")
                                  .arg(m_written)
                                  .arg(m_declined)
                                  .arg(m_failed);
            // Keeps the message box short: of 11 failures, 8 are listed and "..." stands for the
            // other 3.
            for (std::size_t i = 0; i < m_failures.size() && i < FailuresListed; ++i) {
                summary += "\n" + text(m_failures[i]);
            }
            if (m_failures.size() > FailuresListed) {
                summary += "\n...";
            }
            m_form.ask(OkOnly, summary);
        }
        // Asked whether or not there were failures. Only a Yes opens the folder.
        open = m_form.ask(OkCancel, text(message)).SureAnswerYes != 0;
    });
    return open;
}

bool DialogBatchHost::cancelRequested() {
    return m_cancel;
}

void DialogBatchHost::refreshList() {
    onWindow([&] {
        // A cancel left over from the batch would make cancelled() true from the first step of the
        // reload.
        m_form.m_cancel = false;
        GaugeProgress progress(
            m_form.m_model, [this] { m_form.showProgress(); }, m_form.m_cancel);
        // Everything is selected first because RefreshSelected() works on the selection.
        m_form.m_list.SelectAll();
        m_form.m_list.RefreshSelected(progress);
        m_form.m_model.setProgressLabel("Generation process finish.");
        m_form.showProgress();
        emit m_form.listRefreshed();
    });
}

void DialogBatchHost::selectionChanged(int index) {
    onWindow([&] {
        // An index outside the list leaves the selection unchanged.
        if (index >= 0 && index < m_form.m_list.EntryCount()) {
            m_form.m_list.setSelection({index});
        }
    });
}

} // namespace lumigraf
