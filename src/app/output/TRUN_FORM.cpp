/*
 * Builds the output dialog's controls by hand and drives a batch run from it. The controls write
 * their choices into m_model, and applyDestination, showGroup and showProgress read the model back
 * to set what the window shows. runReleased collects the inputs, starts a worker thread and spins
 * a nested event loop until that thread reports its result. Meanwhile m_state.BatchRunning makes a
 * second press on Run a cancel, and makes showing, activating and closing leave the run alone.
 * m_cancel is the flag shared with the worker, while the result comes back through a queued call
 * on the window's thread.
 */
#include "TRUN_FORM.h"

#include "app/dialogs/Tsure_Form.h"
#include "app/widgets/AccessibleRoles.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"
#include "app/widgets/SkinColours.h"
#include "layers/SimpleLayers.h"
#include "output/RenameRules.h"
#include "platform/Error.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMouseEvent>
#include <exception>
#include <thread>

namespace lumigraf {

namespace {

// Widgets are placed by hand, so these numbers depend on each other. The group's right edge is 112
// + 248 = 360, which leaves the Run cell at x 364 free, and its bottom is 158 + 118 = 276, just
// above the progress label at y 282.
constexpr QSize FormSize(459, 326);
constexpr QPoint GroupPlace(112, 158);
constexpr QSize GroupSize(248, 118);
constexpr QSize RunCell(84, 84);
constexpr QSize FolderCell(20, 20);
// The mode passed to ask() for plain notices; the callers in this class that use it ignore the
// answers.
constexpr std::int32_t OkOnly = 1;
// The chosen destination's caption is drawn in the skin's text colour (black would
// vanish on the dark skin), the other one grey.
const QColor Chosen = QColor::fromRgb(SkinColours::Text);
const QColor NotChosen(158, 158, 158);

QColor qColour(Rgb colour) {
    return QColor(colour.r, colour.g, colour.b);
}

// QColor reports its channels as 0 to 255, so the narrowing loses nothing; an alpha value is
// dropped.
Rgb rgb(const QColor& colour) {
    return {std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())};
}

// Setting a style sheet replaces the previous one, so the border is written again with the colour.
// White, {255, 255, 255}, becomes "background-color: #ffffff".
void paintSwatch(QWidget& swatch, Rgb colour) {
    swatch.setStyleSheet(
        QString("background-color: %1; border: 1px solid #808080;").arg(qColour(colour).name()));
}

void placeLabel(QLabel& label, const char* name, const QString& caption, QPoint place) {
    label.setObjectName(name);
    label.setText(caption);
    makeOverlayLabel(label);
    label.move(place);
    label.adjustSize();
}

// The first match in stack order wins and later ones are ignored; null means the stack has none.
// The pointer is borrowed from the stack and must not outlive it.
const TNameLayer* renameLayer(const LayerStack& stack) {
    for (const auto& layer : stack) {
        if (const auto* rename = dynamic_cast<const TNameLayer*>(layer.get())) {
            return rename;
        }
    }
    return nullptr;
}

} // namespace

TRUN_FORM::TRUN_FORM(editor::ProgramState& state, imagelist::ImageList& list, Settings settings,
                     QWidget* parent)
    : QDialog(parent), m_state(state), m_list(list), m_settings(std::move(settings)),
      m_runSheet(artwork("output_run"), RunCell),
      m_folderSheet(artwork("output_folder"), FolderCell) {
    // This comes before the setAccessibleName calls below: Qt keeps the accessible object it makes
    // for a widget, so one made before the factory is registered would keep its default role.
    installAccessibleRoles();
    setObjectName("RUN_FORM");
    setWindowTitle("Output");
    makeBorderless(*this, FormSize);
    m_background.setObjectName("image_run");
    m_background.setPicture(artwork("output_background"));
    // The background is a sibling of the controls, so it goes to the bottom of the stacking order
    // or it could cover them.
    m_background.lower();

    m_close.setObjectName("close_button");
    m_close.setAccessibleName("Close");
    m_close.setPicture(artwork("close_small"));
    m_close.move(FormSize.width() - 57, 1);
    // Going through close() brings the button to closeEvent, which refuses while a run is in
    // progress.
    connect(&m_close, &TKvoButton::clicked, this, &QDialog::close);

    buildDestination();
    buildFormats();

    placeLabel(m_label4, "Label4", OutputDialogModel::kIdleProgressLabel, {16, 282});
    m_gauge.setObjectName("Gauge1");
    m_gauge.setAccessibleName("Current Progress");
    m_gauge.setTextVisible(false);
    m_gauge.setRange(0, 100);
    m_gauge.setValue(0);
    m_gauge.setGeometry(16, 302, 336, 12);

    m_runButton.setObjectName("Runbutton");
    m_runButton.setAccessibleName("Run");
    m_runButton.setToolTip("Run");
    m_runButton.setSheet(m_runSheet, 0);
    m_runButton.move(364, 230);
    connect(&m_runButton, &TKvoImage::triggered, this, &TRUN_FORM::runReleased);
    // The filter sees mouse events before the button does, so eventFilter can swallow those of the
    // other mouse buttons.
    m_runButton.installEventFilter(this);

    // A cancelled folder dialog gives an empty string, which browse() takes as "keep the present
    // folder".
    pickFolder = [this] {
        return QFileDialog::getExistingDirectory(this, "Select the output folder",
                                                 QDir::rootPath());
    };
    pickColour = [this](QColor start) -> std::optional<QColor> {
        const QColor colour = QColorDialog::getColor(start, this);
        // Qt reports a cancelled colour dialog as an invalid colour. Turning that into nullopt
        // lets swatchPressed leave both the option and the swatch as they were.
        if (!colour.isValid()) {
            return std::nullopt;
        }
        return colour;
    };
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    // Creation: the destination's look follows the selected radio, without focus.
    m_model.RunCompleted = false;
    // The first radio was checked before its signal was connected, so nothing has painted the
    // captions or enabled the folder controls yet.
    applyDestination(m_model.destination());
    // The groups all lie at the same place, so the ones that don't belong to the current format
    // must be hidden before the dialog first shows.
    showGroup();
}

TRUN_FORM::~TRUN_FORM() = default;

// Both radios are children of the dialog itself, which makes them exclude each other. Choosing one
// therefore emits toggled twice, once for the radio that goes off, and the handlers act on the one
// that goes on.
void TRUN_FORM::buildDestination() {
    placeLabel(m_label1, "Label1", "Destination Folder :", {16, 38});
    m_radio1.setObjectName("RadioButton1");
    m_radio1.setText("Original Image Folder(s)");
    m_radio1.setAccessibleName("Original Image Folder(s)");
    m_radio1.setChecked(true);
    m_radio1.move(30, 58);
    m_radio1.adjustSize();
    m_radio2.setObjectName("RadioButton2");
    m_radio2.setText("To Folder ");
    m_radio2.setAccessibleName("To Folder ");
    m_radio2.move(30, 84);
    m_radio2.adjustSize();
    // Toggled rather than clicked: a screen reader's action toggles without a click.
    connect(&m_radio1, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen) {
            applyDestination(Destination::OriginalFolders);
        }
    });
    connect(&m_radio2, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen) {
            applyDestination(Destination::ToFolder);
            // Focus comes after applyDestination, because a disabled edit can't take it.
            m_edit1.setFocus();
        }
    });

    m_edit1.setObjectName("Edit1");
    m_edit1.setAccessibleName("Destination folder");
    m_edit1.setGeometry(122, 84, 290, 22);
    m_edit1.installEventFilter(this);
    // Typed text, a browsed folder and the text set by showEvent all reach the model through this
    // one connection, so code that changes the folder needs to set just the edit's text.
    connect(&m_edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.setFolder(text.toStdString()); });

    m_folderButton.setObjectName("openfolderbutton");
    m_folderButton.setAccessibleName("Browse for a folder");
    m_folderButton.setToolTip("Browse for a folder");
    m_folderButton.setSheet(m_folderSheet, 0);
    m_folderButton.move(420, 85);
    connect(&m_folderButton, &TKvoImage::triggered, this, &TRUN_FORM::browse);
}

void TRUN_FORM::buildFormats() {
    placeLabel(m_label2, "Label2", "Output Format :", {16, 116});
    placeLabel(m_label3, "Label3", "File Format ", {30, 136});
    m_combo.setObjectName("ComboBox1");
    m_combo.setAccessibleName("File Format ");
    // Entries not marked inDialog are skipped, so the combo's index counts the offered formats
    // alone. That is the index exchanged with the model, whose formatIndex must count in the same
    // way.
    for (const OutputFormatEntry& entry : outputFormats()) {
        if (entry.inDialog) {
            m_combo.addItem(entry.caption);
        }
    }
    // The signal is connected further down on purpose of order: adding the first entry moves the
    // index from -1 to 0, and a connected handler would write that 0 over the model's own index.
    m_combo.setCurrentIndex(m_model.formatIndex());
    m_combo.setGeometry(112, 132, 248, 22);
    // A drop-down list gives a screen reader its current entry as its name: the
    // caption beside it, as its label, says which list it is.
    m_label3.setBuddy(&m_combo);
    connect(&m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.setFormatIndex(index);
        showGroup();
    });
    buildJpeg();
    buildBmp();
    buildTga();
    buildGif();
    buildTiff();
    buildIco();
}

// The object name is more than a label: showGroup finds the group to show by comparing it with the
// model's visibleGroup. The format's numeric value is the slot in m_groups, so it must be below
// kFormatCount. The dialog, as parent, owns the group.
QGroupBox& TRUN_FORM::makeGroup(OutputFormat format) {
    auto* group = new QGroupBox("Setup", this);
    group->setObjectName(QString::fromStdString(OutputDialogModel::groupName(format)));
    group->setAccessibleName("Setup");
    group->setGeometry(QRect(GroupPlace, GroupSize));
    m_groups[static_cast<std::size_t>(format)] = group;
    return *group;
}

// The initial state is set before connecting, so it doesn't run chosen. The checked argument must
// therefore agree with the option's starting value in the model, or the dialog would show one
// choice and the run use another. Buttons in the same group exclude each other through their
// shared parent.
QRadioButton& TRUN_FORM::radio(QGroupBox& group, const char* name, const char* caption,
                               QPoint place, bool checked, std::function<void()> chosen) {
    auto* button = new QRadioButton(caption, &group);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setChecked(checked);
    button->move(place);
    button->adjustSize();
    connect(button, &QRadioButton::toggled, this, [chosen = std::move(chosen)](bool on) {
        if (on) {
            chosen();
        }
    });
    return *button;
}

// The box starts unticked without calling ticked, so the option behind it has to start as false.
// Afterwards ticked receives both changes, on and off.
QCheckBox& TRUN_FORM::check(QGroupBox& group, const char* name, const char* caption, QPoint place,
                            std::function<void(bool)> ticked) {
    auto* box = new QCheckBox(caption, &group);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->move(place);
    box->adjustSize();
    connect(box, &QCheckBox::toggled, this, std::move(ticked));
    return *box;
}

// The role is set before the name, so that the widget's accessible object is made with the button
// role. The swatch accepts presses at all times; swatchPressed asks the model whether this format
// reacts to them.
ClickLabel& TRUN_FORM::swatch(QGroupBox& group, const char* name, QPoint place,
                              OutputFormat format) {
    auto* swatch = new ClickLabel(&group);
    swatch->setObjectName(name);
    setAccessibleRole(*swatch, QAccessible::Button);
    swatch->setAccessibleName("Transparent colour");
    swatch->setCursor(Qt::PointingHandCursor);
    swatch->setGeometry(QRect(place, QSize(28, 16)));
    paintSwatch(*swatch, {255, 255, 255});
    connect(swatch, &ClickLabel::pressed, this,
            [this, format, swatch] { swatchPressed(format, *swatch); });
    return *swatch;
}

void TRUN_FORM::buildJpeg() {
    QGroupBox& group = makeGroup(OutputFormat::Jpeg);
    OutputSettings& o = m_model.options();
    m_quality = new QLabel(&group);
    m_quality->setObjectName("Label8");
    m_quality->setText(QString::fromStdString(m_model.qualityCaption()));
    m_quality->move(12, 24);
    // The caption changes with the slider and no layout resizes the label, so it gets room in
    // advance.
    m_quality->setMinimumWidth(120);
    auto* slider = new QSlider(Qt::Horizontal, &group);
    slider->setObjectName("jpeg_quality");
    slider->setAccessibleName("Quality");
    slider->setRange(1, 100);
    slider->setValue(o.jpegQuality);
    slider->setGeometry(12, 50, 224, 22);
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        // The option is stored first because the caption is then made from the model.
        m_model.options().jpegQuality = value;
        m_quality->setText(QString::fromStdString(m_model.qualityCaption()));
    });
    auto* low = new QLabel("1", &group);
    low->setObjectName("jpeg_low");
    low->move(12, 78);
    auto* high = new QLabel("100", &group);
    high->setObjectName("jpeg_high");
    high->move(212, 78);
}

void TRUN_FORM::buildBmp() {
    QGroupBox& g = makeGroup(OutputFormat::Bmp);
    BmpColours* v = &m_model.options().bmp;
    // Makes the action for one radio by binding the option's address to a value: choosing "16
    // Color" runs *v = BmpColours::Colours16. The address points into m_model, so options() must
    // keep returning the same object for as long as the dialog lives. The other formats use the
    // same pattern.
    const auto set = [v](BmpColours c) { return [v, c] { *v = c; }; };
    radio(g, "bmp_bw", "B/W", {12, 22}, false, set(BmpColours::BlackWhite));
    radio(g, "bmp_bw1", "B/W_Dithering", {12, 46}, false, set(BmpColours::BlackWhiteDithered));
    radio(g, "bmp_16", "16 Color", {12, 70}, false, set(BmpColours::Colours16));
    radio(g, "bmp_256", "256 Color", {128, 22}, false, set(BmpColours::Colours256));
    radio(g, "bmp_24", "24-Bit True Color", {128, 46}, true, set(BmpColours::TrueColour));
}

void TRUN_FORM::buildTga() {
    QGroupBox& g = makeGroup(OutputFormat::Tga);
    TgaColours* v = &m_model.options().tga;
    const auto set = [v](TgaColours c) { return [v, c] { *v = c; }; };
    radio(g, "tga_bw", "Monochrome", {12, 22}, false, set(TgaColours::Monochrome));
    radio(g, "tga_256", "256 Color", {12, 46}, false, set(TgaColours::Colours256));
    radio(g, "tga_24", "24-Bit True Color", {12, 70}, true, set(TgaColours::TrueColour));
    // A check box takes no part in the radios' exclusion, so compression combines with whichever
    // colour choice is set.
    check(g, "tga_comession", "Compression", {140, 22},
          [this](bool on) { m_model.options().tgaCompression = on; });
}

void TRUN_FORM::buildGif() {
    QGroupBox& g = makeGroup(OutputFormat::Gif);
    check(g, "GIF_TC", "TranspColor ", {12, 22},
          [this](bool on) { m_model.options().gifTransparent = on; });
    swatch(g, "GIF_C", {128, 24}, OutputFormat::Gif);
    GifColours* v = &m_model.options().gif;
    const auto set = [v](GifColours c) { return [v, c] { *v = c; }; };
    radio(g, "gif_bw", "Monochrome", {12, 50}, false, set(GifColours::Monochrome));
    radio(g, "gif_16", "16 Color", {12, 74}, false, set(GifColours::Colours16));
    radio(g, "gif_256", "256 Color", {128, 50}, true, set(GifColours::Colours256));
}

void TRUN_FORM::buildTiff() {
    QGroupBox& g = makeGroup(OutputFormat::Tiff);
    auto* label = new QLabel("Compression :", &g);
    label->setObjectName("Label9");
    label->move(12, 24);
    auto* combo = new QComboBox(&g);
    combo->setObjectName("TIF_COMBOBOX1");
    combo->setAccessibleName("Compression :");
    // The order must follow the values of TiffCompression, since the handler casts the index
    // straight to it: "LZW" is entry 1 and becomes the enumerator with value 1. Filling the list
    // before connecting keeps the first entry's selection from being reported as a choice.
    combo->addItems({"UNCOMPRESSED", "LZW", "JPEG", "ZIP"});
    combo->setGeometry(104, 20, 132, 22);
    label->setBuddy(combo);
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.options().tiffCompression = static_cast<TiffCompression>(index);
    });
    TiffColours* v = &m_model.options().tiff;
    const auto set = [v](TiffColours c) { return [v, c] { *v = c; }; };
    radio(g, "TIF_BW", "Monochrome", {12, 50}, false, set(TiffColours::Monochrome));
    radio(g, "TIF_256", "256 Color", {12, 74}, false, set(TiffColours::Colours256));
    radio(g, "TIF_24", "24-Bit True Color", {116, 50}, true, set(TiffColours::TrueColour));
}

void TRUN_FORM::buildIco() {
    QGroupBox& g = makeGroup(OutputFormat::Ico);
    check(g, "ico_tc", "TranspColor ", {12, 20},
          [this](bool on) { m_model.options().icoTransparent = on; });
    swatch(g, "ico_c", {128, 22}, OutputFormat::Ico);
    auto* size = new QLabel("Size :", &g);
    size->setObjectName("Label10");
    size->move(12, 50);
    auto* colour = new QLabel("Color :", &g);
    colour->setObjectName("Label11");
    colour->move(12, 76);
    // Each row is a group of its own: a size and a colour are chosen apart.
    auto* sizes = new QWidget(&g);
    sizes->setObjectName("ico_sizes");
    // The buttons are placed relative to their row, not to the group: "32*32" at {62, 4} ends up
    // at x 52 + 62 = 114 and y 44 + 4 = 48 in the group.
    sizes->setGeometry(52, 44, 194, 26);
    auto* colours = new QWidget(&g);
    colours->setObjectName("ico_colours");
    colours->setGeometry(52, 70, 194, 46);
    int* iconSize = &m_model.options().icoSize;
    IcoColours* v = &m_model.options().ico;
    // Does what radio() does, but for a plain row widget as parent, where radio() takes a
    // QGroupBox. As there, the checked state is set before connecting and must match the model's
    // starting value.
    const auto add = [this](QWidget& row, const char* name, const char* caption, QPoint place,
                            bool checked, std::function<void()> chosen) {
        auto* button = new QRadioButton(caption, &row);
        button->setObjectName(name);
        button->setAccessibleName(caption);
        button->setChecked(checked);
        button->move(place);
        button->adjustSize();
        connect(button, &QRadioButton::toggled, this, [chosen = std::move(chosen)](bool on) {
            if (on) {
                chosen();
            }
        });
    };
    add(*sizes, "ico_size_16", "16*16", {0, 4}, false, [iconSize] { *iconSize = 16; });
    add(*sizes, "ico_size_32", "32*32", {62, 4}, true, [iconSize] { *iconSize = 32; });
    add(*sizes, "ico_size_64", "64*64", {124, 4}, false, [iconSize] { *iconSize = 64; });
    add(*colours, "ico_16", "16 Color", {0, 4}, false, [v] { *v = IcoColours::Colours16; });
    add(*colours, "ico_256", "256 Color", {88, 4}, true, [v] { *v = IcoColours::Colours256; });
    add(*colours, "ico_32", "16M Color", {0, 26}, false, [v] { *v = IcoColours::TrueColour; });
}

// exec() runs an event loop of its own, so this returns after done(), reject() or a close that was
// accepted.
void TRUN_FORM::showModal() {
    centreOnScreen(*this);
    exec();
}

void TRUN_FORM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window also gets a show event when it is restored after being minimised; during a run that
    // must not reload the settings or reset the progress.
    if (m_state.BatchRunning) {
        return;
    }
    try {
        m_model.show(m_settings);
    } catch (const Error& e) {
        // A failure to load is told and the dialog still opens, with the controls filled from what
        // the model holds.
        ask(OkOnly, QString::fromStdString(e.what()));
    }
    m_edit1.setText(QString::fromStdString(m_model.folder()));
    (m_model.destination() == Destination::OriginalFolders ? m_radio1 : m_radio2).setChecked(true);
    // Needed even after setChecked: a radio that was already checked emits no toggled, so its
    // handler wouldn't bring the look and the enabled state up to date.
    applyDestination(m_model.destination());
    if (m_model.destination() == Destination::ToFolder) {
        m_edit1.setFocus();
    }
    m_combo.setCurrentIndex(m_model.formatIndex());
    becameActive();
}

void TRUN_FORM::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Qt sends this event for losing activation as well as for gaining it; isActiveWindow() picks
    // out the gain.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow()) {
        becameActive();
    }
}

void TRUN_FORM::becameActive() {
    // A question of the run gives the focus back to this window; the run's progress
    // stays as it is then.
    if (m_state.BatchRunning) {
        return;
    }
    m_model.activate();
    m_quality->setText(QString::fromStdString(m_model.qualityCaption()));
    showProgress();
    m_runButton.resetPicture();
    showGroup();
}

void TRUN_FORM::closeEvent(QCloseEvent* event) {
    // runReleased is still on the stack during a run, waiting for a worker that uses its locals
    // and this window, so the dialog has to stay open until that call finishes.
    if (m_state.BatchRunning) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here directly, without a close event, so the check in closeEvent alone would not
// hold the dialog open.
void TRUN_FORM::reject() {
    if (!m_state.BatchRunning) {
        QDialog::reject();
    }
}

bool TRUN_FORM::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == &m_edit1 && press && m_model.destination() == Destination::ToFolder) {
        // Refreshes the look for the destination already chosen; the press is not swallowed, so
        // the edit still places its cursor.
        applyDestination(Destination::ToFolder);
    }
    // A run starts or stops by the left button alone.
    if (watched == &m_runButton && (press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        // Returning true keeps the event from the button. The cast in the condition is valid
        // because the event type is tested before it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TRUN_FORM::applyDestination(Destination destination) {
    // The model is told first, since folderEnabled() below is read back from it.
    m_model.setDestination(destination);
    const bool toFolder = destination == Destination::ToFolder;
    const auto paint = [](QRadioButton& button, bool chosen) {
        QPalette palette = button.palette();
        palette.setColor(QPalette::WindowText, chosen ? Chosen : NotChosen);
        button.setPalette(palette);
    };
    paint(m_radio1, !toFolder);
    paint(m_radio2, toFolder);
    m_edit1.setEnabled(m_model.folderEnabled());
    m_folderButton.setButtonEnabled(m_model.folderEnabled());
}

void TRUN_FORM::showGroup() {
    const std::string shown = m_model.visibleGroup();
    for (QGroupBox* group : m_groups) {
        // A format for which makeGroup was not called leaves its slot null. If no name matches,
        // all groups end up hidden.
        if (group) {
            group->setVisible(group->objectName().toStdString() == shown);
            group->move(GroupPlace);
        }
    }
}

void TRUN_FORM::showProgress() {
    m_label4.setText(QString::fromStdString(m_model.progressLabel()));
    m_label4.adjustSize();
    // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
    // animation. The range goes before the value, as setValue ignores a value outside it: with an
    // old maximum of 3, a new value of 5 would be lost.
    m_gauge.setRange(0, std::max(1, m_model.gaugeMaximum()));
    m_gauge.setValue(m_model.gaugeValue());
}

void TRUN_FORM::browse() {
    if (!m_model.folderEnabled()) {
        return;
    }
    const QString folder = pickFolder();
    if (!folder.isEmpty()) {
        m_edit1.setText(QDir::toNativeSeparators(folder));
    }
}

// The colour dialog opens on the model's last chosen colour, which is not looked up by format.
// Model and swatch are changed together, and a cancelled dialog changes neither.
void TRUN_FORM::swatchPressed(OutputFormat format, ClickLabel& swatch) {
    if (!m_model.swatchReacts(format)) {
        return;
    }
    if (const auto colour = pickColour(qColour(m_model.lastChosenColour()))) {
        m_model.chooseSwatchColour(format, rgb(*colour));
        paintSwatch(swatch, rgb(*colour));
    }
}

// Without an attached confirmation dialog this returns a default SureState and shows nothing. The
// hint is cleared after the answers are taken, so it does not carry over to the next question.
SureState TRUN_FORM::ask(std::int32_t mode, const QString& message, const QString& hint) {
    if (!m_sure) {
        return {};
    }
    m_sure->setMessageHint(hint);
    const SureState answers = m_sure->ask(*this, mode, message);
    m_sure->setMessageHint({});
    return answers;
}

void TRUN_FORM::runReleased() {
    if (m_list.EntryCount() < 1) {
        return;
    }
    if (m_state.BatchRunning) {
        // This is a nested call, made from the event loop of the runReleased that started the run.
        // It raises the flag and returns at once; the outer call finishes up when the worker has
        // ended.
        m_cancel = true;
        m_runButton.resetPicture();
        return;
    }
    // Taken once: the run applies what the canvas showed when Run was pressed.
    const LayerStack design = m_designSource ? m_designSource->design() : LayerStack{};
    // A missing design source gives an empty stack too, so both cases end in the same notice and
    // no thread is started.
    if (design.empty()) {
        ask(OkOnly, kNoChangeMessage);
        return;
    }
    // Set before the event loop starts, so that a press on Run arriving through it is taken as a
    // cancel and not as a second run.
    m_state.BatchRunning = true;
    m_state.LeftButtonDown = false;
    m_runButton.resetPicture();
    // Cleared while no worker exists; a flag left from an earlier cancel would otherwise reach the
    // new run.
    m_cancel = false;

    BatchInputs inputs;
    for (int i = 0; i < m_list.EntryCount(); ++i) {
        inputs.pictures.push_back(m_list.file_list_path(i));
    }
    // A pointer to a local: it stays valid because the worker is joined before this function
    // returns.
    inputs.stack = &design;
    inputs.destination = m_model.destination();
    inputs.folder = m_model.folder();
    // Without such a layer inputs.rename stays as BatchInputs made it.
    if (const TNameLayer* rename = renameLayer(design)) {
        RenameRules rules;
        rules.loadLayer(*rename);
        inputs.rename = rules;
    }
    // hardware_concurrency() may return 0 when the count is unknown, and the maximum turns that
    // into one job. With 8 reported, it is 8.
    inputs.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    m_model.startProgress(static_cast<int>(inputs.pictures.size()));
    showProgress();

    // The run works on its own thread; this one keeps the window alive and answers
    // the run's calls until it has ended.
    DialogBatchHost host(*this, m_cancel);
    QEventLoop waiting;
    m_result = {};
    // The lambda refers to inputs, host and waiting on this stack, which the join below keeps
    // alive. It catches the run's exceptions because one leaving a thread's function would
    // terminate the program.
    std::thread worker([&] {
        BatchResult result;
        try {
            // The inputs are moved away here, so this function must not read them once the worker
            // has started; startProgress took the picture count before that.
            result = BatchRun(std::move(inputs), host).run();
        } catch (const std::exception& e) {
            // The run failed as a whole (no memory for its threads, say): it is told,
            // and the dialog closes as after a refused run.
            result.refused = true;
            result.refusal = e.what();
            // The window's loop is still running here, since the call that ends it is posted
            // afterwards, so the message can be answered.
            host.showMessage(result.refusal);
        }
        // Queued so that m_result is written and the loop ended on the window's thread. It also
        // covers a run that ends at once: quit() has no effect before exec(), but a queued call
        // waits until the loop is processing events.
        QMetaObject::invokeMethod(
            this,
            [this, &waiting, result = std::move(result)]() mutable {
                m_result = std::move(result);
                waiting.quit();
            },
            Qt::QueuedConnection);
    });
    waiting.exec();
    // Joining must follow the loop. If this thread blocked in join() first, the worker's calls
    // into the window would wait for it and neither would go on.
    worker.join();

    // Cleared before done(), because closeEvent and reject() hold the dialog open while it is set.
    m_state.BatchRunning = false;
    m_model.RunCompleted = m_result.RunCompleted;
    m_model.OpenFolderRequested = m_result.OpenFolderRequested;
    m_model.DestinationFolder = m_result.DestinationFolder;
    try {
        // A failed save is told, but the run's result stands and the dialog closes all the same.
        m_model.save(m_settings);
    } catch (const Error& e) {
        ask(OkOnly, QString::fromStdString(e.what()));
    }
    // Emitted before done(), so directly connected slots have run by the time showModal() returns.
    emit runFinished();
    done(QDialog::Accepted);
}

// Works from what the last run left in the model, so it can be called after the dialog has closed.
// An empty folder opens nothing.
void TRUN_FORM::openDestinationIfAsked() {
    if (!m_model.OpenFolderRequested || m_model.DestinationFolder.empty()) {
        return;
    }
    // fromLocalFile builds a proper file URL from a path, including one with spaces or a drive
    // letter, which parsing the path as a URL could misread.
    openUrl(QUrl::fromLocalFile(QString::fromStdString(m_model.DestinationFolder)));
}

} // namespace lumigraf
