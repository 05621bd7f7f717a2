#pragma once

#include "DialogBatchHost.h"
#include "app/dialogs/SureLogic.h"
#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/SpriteSheet.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"
#include "editor/ProgramState.h"
#include "imagelist/ImageList.h"
#include "layers/Layer.h"
#include "output/BatchRun.h"
#include "output/DesignSource.h"
#include "output/OutputDialogModel.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QUrl>
#include <array>
#include <atomic>
#include <functional>
#include <optional>

namespace lumigraf {

class Tsure_Form;

// The output dialog: where the results go, in which format and with which options,
// and the Run button that starts the batch run and shows its progress. The program
// makes it once; it keeps its options until the program ends. The rules live in
// OutputDialogModel; the run itself in BatchRun, on a thread of its own, while this
// window keeps painting and answers its questions.
class TRUN_FORM : public QDialog {
    Q_OBJECT
public:
    TRUN_FORM(editor::ProgramState& state, imagelist::ImageList& list, Settings settings,
              QWidget* parent = nullptr);
    ~TRUN_FORM() override;

    void attachSure(Tsure_Form* sure) { m_sure = sure; }
    // Where Run takes the design every picture is composed with: the editor, which
    // cannot be reached while this dialog is shown.
    void setDesignSource(const DesignSource* source) { m_designSource = source; }

    // Centres the dialog on the screen and shows it modally; returns when it closed.
    void showModal();
    // The Run button was released: starts a run, or cancels the one in progress.
    void runReleased();
    // After a completed run whose closing question was answered with OK: lets the
    // desktop open the destination folder.
    void openDestinationIfAsked();

    OutputDialogModel& model() { return m_model; }
    const BatchResult& lastResult() const { return m_result; }
    bool running() const { return m_state.BatchRunning; }

    // The common dialogs, replaceable so that tests can answer them.
    std::function<QString()> pickFolder;
    std::function<std::optional<QColor>(QColor start)> pickColour;
    std::function<void(const QUrl&)> openUrl;

    TKvoImage& runButton() { return m_runButton; }
    TKvoImage& folderButton() { return m_folderButton; }
    TKvoButton& closeButton() { return m_close; }

signals:
    // A run has ended (also a refused one); the dialog is closing.
    void runFinished();
    // Files were overwritten after "Yes to all" and every entry of the list was
    // rebuilt from them: the preview and the list show the new pictures.
    void listRefreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override;

private:
    friend class DialogBatchHost;

    void buildDestination();
    void buildFormats();
    void buildJpeg();
    void buildBmp();
    void buildTga();
    void buildGif();
    void buildTiff();
    void buildIco();
    QGroupBox& makeGroup(OutputFormat format);
    QRadioButton& radio(QGroupBox& group, const char* name, const char* caption, QPoint place,
                        bool checked, std::function<void()> chosen);
    QCheckBox& check(QGroupBox& group, const char* name, const char* caption, QPoint place,
                     std::function<void(bool)> ticked);
    ClickLabel& swatch(QGroupBox& group, const char* name, QPoint place, OutputFormat format);

    void becameActive();
    void applyDestination(Destination destination);
    void showGroup();
    void showProgress();
    void browse();
    void swatchPressed(OutputFormat format, ClickLabel& swatch);
    // Asks with the confirmation dialog; the answers as it leaves them.
    SureState ask(std::int32_t mode, const QString& message, const QString& hint = {});

    editor::ProgramState& m_state;
    imagelist::ImageList& m_list;
    Settings m_settings;
    Tsure_Form* m_sure = nullptr;
    const DesignSource* m_designSource = nullptr;
    OutputDialogModel m_model;
    BatchResult m_result;
    std::atomic<bool> m_cancel{false};

    SpriteSheet m_runSheet;
    SpriteSheet m_folderSheet;
    BackgroundPicture m_background{this};
    TKvoButton m_close{this};
    QLabel m_label1{this};
    QRadioButton m_radio1{this};
    QRadioButton m_radio2{this};
    QLineEdit m_edit1{this};
    TKvoImage m_folderButton{this};
    QLabel m_label2{this};
    QLabel m_label3{this};
    QComboBox m_combo{this};
    std::array<QGroupBox*, OutputDialogModel::kFormatCount> m_groups{};
    QLabel* m_quality = nullptr; // Label8
    QLabel m_label4{this};
    QProgressBar m_gauge{this};
    TKvoImage m_runButton{this};
};

} // namespace lumigraf
