// The batch run from the output dialog against the same batch straight through the
// engine, as lumigraf-cli batch runs it: the same photographs, design and JPEG quality,
// on every core, in one process with no screen (the offscreen platform). The two take
// turns so that a slower moment of the machine falls on both.
//
//   window_batch DESIGN QUALITY OUT_DIR ROUNDS PHOTO...
//
// Prints each run's wall time, the medians and the dialog's run over the engine's.
#include "MemoryListSettings.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/output/TRUN_FORM.h"
#include "imagelist/ImageList.h"
#include "imagelist/ListSettings.h"
#include "imagelist/ProgressSink.h"
#include "layers/DesignFile.h"
#include "output/BatchRun.h"
#include "platform/AppFolder.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

using namespace lumigraf;
namespace fs = std::filesystem;

namespace {

// What lumigraf-cli batch --overwrite all asks of its host: nothing.
class EngineHost : public BatchHost {
public:
    explicit EngineHost(OutputSettings settings) : m_settings(std::move(settings)) {}
    OutputSettings outputSettings() override { return m_settings; }
    void showMessage(const std::string& message) override {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    void pictureStarted(int, int, int) override {}
    OverwriteAnswer askOverwrite(const OverwriteQuestion&) override {
        return OverwriteAnswer::YesToAll;
    }
    void pictureDone(const PictureReport&) override {}
    bool askOpenFolder(const std::string&) override { return false; }
    bool cancelRequested() override { return false; }

private:
    OutputSettings m_settings;
};

// Answers the closing question with Cancel (the destination does not open), as a
// person would after a benchmark.
class CloseQuestion : public QObject {
public:
    // The filter is installed on the dialog itself and refers back to it, so main declares this
    // object after the dialog and it is destroyed first; Qt drops the filter with the object.
    explicit CloseQuestion(Tsure_Form& sure) : m_sure(sure) { sure.installEventFilter(this); }

protected:
    // The Show event arrives while the dialog is still being shown, so pressing Cancel right here
    // would come too early. The queued call waits until an event loop runs again, and having
    // m_sure as its context drops it if the dialog is gone by then.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_sure && event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(
                &m_sure, [this] { m_sure.button(SureButton::Cancel).invoke(); },
                Qt::QueuedConnection);
        }
        // False lets the event travel on, so the dialog still handles its own showing.
        return false;
    }

private:
    Tsure_Form& m_sure;
};

// Keeps fractions of a second: a duration of 1500 ms comes back as 1.5.
double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Takes its own copy, so sorting leaves the caller's rounds in order. An even count gives the
// upper of the two middle values: of 4 rounds, index 2 is the third smallest. The list must not be
// empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Six arguments are the program name, the four fixed ones and at least one photograph, so the
    // photo list built below is never empty.
    if (argc < 6) {
        std::fprintf(stderr, "usage: window_batch DESIGN QUALITY OUT_DIR ROUNDS PHOTO...\n");
        return 2;
    }
    // Qt reads this variable when the application object is constructed, so it has to be set
    // before that. A platform the caller has already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const std::string design = argv[1];
    const int quality = std::atoi(argv[2]);
    const fs::path out = argv[3];
    // Text that is no number reads as 0 and is raised to 1, so at least one round runs and median
    // always has a value.
    const int rounds = std::max(1, std::atoi(argv[4]));
    std::vector<std::string> photos(argv + 5, argv + argc);

    try {
        LayerStack stack = loadDesignFile(design, LayerFiles::Require);
        bench::MemoryListSettings listSettings;
        imagelist::ImageList list(listSettings, appFolder());
        imagelist::NoProgress noProgress;
        list.AddFiles(photos, noProgress);

        // The dialog's settings live in a temporary folder, so the benchmark neither reads nor
        // changes the user's own. The folder is declared before the settings and removed only
        // after they are gone.
        QTemporaryDir setupFolder;
        Settings settings(setupFolder.path().toStdString(), setupFolder.path().toStdString());
        editor::ProgramState state;
        Tsure_Form sure;
        CloseQuestion answer(sure);
        TRUN_FORM form(state, list, settings);
        form.attachSure(&sure);
        // The dialog renders the very stack that the engine is given by pointer below, so both
        // draw the same layers. The stack must outlive both.
        const StackDesign design(stack);
        form.setDesignSource(&design);
        // Replaces the opening of links with nothing, so no outside program starts during a run.
        form.openUrl = [](const QUrl&) {};
        OutputDialogModel& model = form.model();
        model.setFormatIndex(static_cast<int>(OutputFormat::Jpeg));
        model.options().jpegQuality = quality;
        model.setDestination(Destination::ToFolder);

        // hardware_concurrency may return 0 when the count is unknown; one job is then used.
        const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        std::vector<double> engine;
        std::vector<double> window;
        for (int round = 0; round < rounds; ++round) {
            const fs::path engineOut = out / ("engine" + std::to_string(round));
            const fs::path windowOut = out / ("window" + std::to_string(round));
            // Folders are emptied and made anew before the clock starts, so leftovers of an
            // earlier benchmark cost neither run any time and raise no overwrite questions.
            fs::remove_all(engineOut);
            fs::remove_all(windowOut);
            fs::create_directories(engineOut);
            fs::create_directories(windowOut);

            // Built again in each round because the run below takes the inputs by move.
            BatchInputs inputs;
            inputs.pictures = photos;
            inputs.stack = &stack;
            inputs.destination = Destination::ToFolder;
            inputs.folder = engineOut.string();
            inputs.jobs = jobs;
            // The settings come from the dialog's model, so format and JPEG quality are set in one
            // place for both runs.
            EngineHost host(model.outputSettings());
            auto start = std::chrono::steady_clock::now();
            const BatchResult direct = BatchRun(std::move(inputs), host).run();
            engine.push_back(seconds(std::chrono::steady_clock::now() - start));

            model.setFolder(windowOut.string());
            start = std::chrono::steady_clock::now();
            // The call returns after the batch, so its result can be read right below. The time
            // covers everything the dialog does in between, its windows included.
            form.runReleased();
            window.push_back(seconds(std::chrono::steady_clock::now() - start));
            const BatchResult& fromWindow = form.lastResult();
            std::printf("round %d: engine %.2f s (%d written), dialog %.2f s (%d written)\n",
                        round + 1, engine.back(), direct.written, window.back(),
                        fromWindow.written);
            // A run that skipped pictures would look faster than it is, so a shortfall on either
            // side ends the benchmark with an error instead of a median.
            if (direct.written != static_cast<int>(photos.size()) ||
                fromWindow.written != static_cast<int>(photos.size())) {
                std::fprintf(stderr, "a run did not write every picture\n");
                return 1;
            }
        }
        // The last figure is the ratio of the two medians, not the median of each round's ratio:
        // 2.10 s against 2.00 s prints 1.05x.
        std::printf("median: engine %.2f s, dialog %.2f s; dialog / engine %.2fx\n", median(engine),
                    median(window), median(window) / median(engine));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
