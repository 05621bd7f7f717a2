/*
 * Builds the controls of the image watermark panel and keeps them in step with ImagePanelModel. A
 * signal from a control goes to a setter of the model, and the model's changed callback leads back
 * to refresh(), which writes the model's values into the controls with their signals blocked, so
 * the circle ends there. The picture itself lives in the EditorModel, which the panel, its model
 * and the small preview share. The constructor needs its order: the watermark first, then the
 * callbacks, then placing, connecting and a first refresh.
 */
#include "ImagePanel.h"

#include "PanelControls.h"
#include "app/widgets/AccessibleRoles.h"
#include "app/widgets/Skin.h"
#include "editor/panels/PanelNumbers.h"
#include "imagelist/view/BitmapImage.h"
#include "platform/AppFolder.h"
#include "platform/Error.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>

namespace lumigraf {

namespace {

using Axis = editor::ImagePanelModel::Axis;

constexpr QSize PanelSize(241, 400);
constexpr QRect PreviewPlace(9, 38, 124, 81);
constexpr QSize AnchorCell(14, 14);
constexpr QPoint AnchorPlace(186, 286);
// Text colour of a factor box whose text factorIsPlain accepts; other factors are black.
constexpr QColor PlainFactor(255, 150, 0);

// Cells of 14 pixels at a step of 16 leave gaps of 2. The third row starts at 286 + 32 = 318 and
// ends at 332, where the caption of the auto resize box begins.
constexpr int AnchorStep = 16;

// The fit of a picture into a box keeping its proportions, centred.
QRect fitted(QSize picture, QRect box) {
    // The smaller ratio wins, so neither side passes the box, and a small picture is enlarged. The
    // built-in 120 x 36 picture in 124 x 81 gives min(1.033, 2.25) = 1.033, so 124 x 37, placed 22
    // pixels down. Both sides of the picture must be above zero, since they are divisors;
    // paintEvent returns on an empty picture before calling this.
    const double scale =
        std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
    // A very long, thin picture would round to a side of 0 and vanish, so each side keeps at least
    // one pixel.
    const QSize size(std::max(1, qRound(picture.width() * scale)),
                     std::max(1, qRound(picture.height() * scale)));
    return QRect(box.topLeft() +
                     QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2),
                 size);
}

} // namespace

// Draws white lettering on a transparent image, then splits it into the two bitmaps the editor
// takes: the colours laid over white, and a grey mask made from the alpha. Painting text needs a
// running QGuiApplication.
void setDefaultWatermark(editor::EditorModel& editor) {
    // The format keeps colours that are not multiplied by alpha. The blend below multiplies by
    // alpha itself, so a premultiplied format would darken the edges of the letters.
    QImage logo(120, 36, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // rows are read.
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font("Liberation Sans");
        font.setPixelSize(28);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(logo.rect(), Qt::AlignCenter, "Lumigraf");
    }
    FastBitmap picture(logo.width(), logo.height());
    FastBitmap mask(logo.width(), logo.height());
    for (int y = 0; y < logo.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(logo.constScanLine(y));
        std::uint8_t* colour = picture.row(y);
        std::uint8_t* grey = mask.row(y);
        for (int x = 0; x < logo.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            // Colour over white, as a watermark file's transparent parts are.
            const auto over = [alpha](int c) {
                // The added 127 rounds to the nearest value instead of down. Black at alpha 128
                // gives (0 + 255 * 127 + 127) / 255 = 127; alpha 0 gives 255 for every colour.
                // White stays 255 at every alpha, so the shape of the letters is carried by the
                // mask.
                return static_cast<std::uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255);
            };
            // The bytes of a pixel are in the order blue, green, red.
            colour[3 * x] = over(qBlue(line[x]));
            colour[3 * x + 1] = over(qGreen(line[x]));
            colour[3 * x + 2] = over(qRed(line[x]));
            // The mask has three bytes a pixel too, so the alpha is repeated in each: 255 where
            // the letters are solid, 0 around them.
            grey[3 * x] = grey[3 * x + 1] = grey[3 * x + 2] = static_cast<std::uint8_t>(alpha);
        }
    }
    editor.setPanelWatermark(std::move(picture), std::move(mask));
}

// Keeps a reference to the editor and no picture of its own, so the editor must outlive the widget
// and a new watermark needs just an update().
WatermarkPreview::WatermarkPreview(QWidget* parent, editor::EditorModel& editor)
    : QWidget(parent), m_editor(editor) {
    setAccessibleRole(*this, QAccessible::Graphic);
    placeControl(*this, "PaintBox2", "Watermark picture", PreviewPlace);
}

void WatermarkPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // White goes down first, so an empty picture leaves a blank box rather than old pixels.
    painter.fillRect(rect(), Qt::white);
    const FastBitmap& picture = m_editor.PanelPicture();
    if (picture.empty()) {
        return;
    }
    const QImage image = imagelist::imageView(picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fitted(image.size(), rect()), image);
}

// The entries emit signals and change nothing here; the panel connects them to its own handlers.
// exec() returns once the menu has closed, so the menu can live on the stack.
void WatermarkPreview::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction("Load Pictrue", this, &WatermarkPreview::loadRequested);
    menu.addAction("Invert", this, &WatermarkPreview::invertRequested);
    menu.exec(event->globalPos());
}

void WatermarkPreview::mouseDoubleClickEvent(QMouseEvent*) {
    emit loadRequested();
}

ImagePanel::ImagePanel(QWidget& slot, editor::EditorModel& editor)
    : QWidget(&slot), m_editor(editor), m_model(editor),
      m_openSheet(artwork("image_open"), {112, 24}), m_okSheet(artwork("image_ok"), {96, 30}),
      m_anchorSheet(artwork("image_anchors"), AnchorCell), m_preview(this, editor) {
    setAccessibleRole(*this, QAccessible::Pane);
    placeControl(*this, "Panel_IMAGE", "Add Image", QRect(QPoint(0, 0), PanelSize));
    // A picture the editor already holds is kept. Otherwise the built-in one is set before the
    // remembered file is tried, so there is a watermark even when that file fails.
    if (m_editor.PanelOriginalPicture().empty()) {
        setDefaultWatermark(m_editor);
        // The watermark chosen last time, when it still loads.
        const std::string remembered = Settings().read(SetupKey::Logo);
        if (!remembered.empty()) {
            m_model.LoadVudizivodImage(remembered);
        }
    }
    // A public member, so a caller can put another way of asking in its place. An empty path means
    // that nothing was chosen, and choosePicture() then leaves the watermark alone.
    askPicture = [this] {
        Twatermark_Form& library = libraryDialog();
        library.exec();
        return QString::fromStdString(library.ChosenVudizivod());
    };
    // Set after the remembered picture was loaded, so a failure there opens no message box from
    // this handler while the panel is being built.
    m_model.showMessage = [this](std::string_view message) {
        // The length is passed along because a string_view need not end in a null character.
        QMessageBox::information(this, "Lumigraf",
                                 QString::fromUtf8(message.data(), qsizetype(message.size())));
    };
    m_model.changed = [this] { refresh(); };
    // Placing comes before connecting because it emits signals: a range starting at 1 moves a new
    // slider from 0 to 1, and adding the first tiling item selects it. Were the handlers connected
    // already, these would overwrite the model's values.
    placeControls();
    placeAnchors();
    connectControls();
    refresh();
}

void ImagePanel::placeControls() {
    // The panel's background has no picture of its buttons.
    sheetButton(m_open, "open_button", "Load Vudizivod Image", "Load Vudizivod Image", m_openSheet,
                0, {111, 7});

    placeControl(m_lock, "lock_check", "Lock ratio.", QRect(140, 38, 95, 20));
    const auto factorBox = [this](QLabel& label, QLineEdit& box, const char* objectName,
                                  const QString& accessible, int y) {
        label.setGeometry(140, y, 20, 20);
        makeOverlayLabel(label);
        placeControl(box, objectName, accessible, QRect(162, y, 60, 20));
        // Digits and a decimal point only.
        box.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), &box));
    };
    factorBox(m_widthLabel, m_widthFactor, "Edit8", "W:", 64);
    factorBox(m_heightLabel, m_heightFactor, "Edit10", "H:", 90);

    // A bar spans 68 to 180, which leaves room for a number box at 184 on the same line.
    const auto bar = [this](QLabel& caption, QSlider& slider, const char* objectName,
                            const QString& accessible, int y, int low, int high) {
        caption.setGeometry(9, y, 58, 20);
        makeOverlayLabel(caption);
        placeBar(slider, objectName, accessible, QRect(68, y, 112, 20), low, high);
    };
    const auto box = [](QSpinBox& spin, const char* objectName, const QString& accessible, int y,
                        int high, int step) {
        placeNumberBox(spin, objectName, accessible, QRect(184, y, 50, 20), high, step);
    };
    // The percentages start at 1, so these bars cannot ask for a picture of no width or height.
    bar(m_widthCaption, m_widthBar, "width_bar", "Width", 126, 1, 500);
    bar(m_heightCaption, m_heightBar, "height_bar", "Height", 150, 1, 500);
    // These two bars have no number box beside them, so they are widened to 68 + 166 = 234, the
    // right edge of the number boxes below.
    m_widthBar.setGeometry(68, 126, 166, 20);
    m_heightBar.setGeometry(68, 150, 166, 20);
    bar(m_alphaCaption, m_alpha, "image_alpha", "Opacity", 178, 0, 255);
    // Bar and box show one opacity on two scales, 0 to 255 and 0 to 100 percent, so they have
    // separate setters in the model. Rotation and spacing use one scale for both controls.
    box(m_alphaBox, "edit5", "Opacity percent", 178, 100, 10);
    bar(m_rotateCaption, m_rotate, "image_rotate", "Rotate", 204, 0, 360);
    box(m_rotateBox, "edit6", "Rotation degrees", 204, 360, 5);

    m_tileCaption.setGeometry(9, 232, 58, 20);
    makeOverlayLabel(m_tileCaption);
    placeControl(m_tile, "can_tile1", "Tiling", QRect(68, 232, 112, 22));
    // The order matters: connectControls() and refresh() take index 1 as tiling.
    m_tile.addItems({"General", "Tile"});
    bar(m_spaceCaption, m_space, "image_space", "Tile spacing", 258, 0, 500);
    box(m_spaceBox, "tile_value1", "Tile spacing value", 258, 500, 1);

    const auto position = [this](QLabel& caption, QLineEdit& edit, const char* objectName, int y) {
        caption.setGeometry(9, y, 58, 20);
        makeOverlayLabel(caption);
        placeControl(edit, objectName, caption.text(), QRect(68, y, 80, 20));
    };
    position(m_xCaption, m_x, "EDIT_X2", 290);
    position(m_yCaption, m_y, "EDIT_Y2", 316);

    // The check box has no text of its own, because its sentence needs two lines; the wrapping
    // label beside it shows the text and the accessible name carries it.
    placeControl(m_autoResize, "CheckBox1", " Auto resize watermark to adapt all of images.",
                 QRect(9, 336, 18, 18));
    m_autoResizeCaption.setObjectName("Label10");
    m_autoResizeCaption.setText(" Auto resize watermark to adapt all of images.");
    m_autoResizeCaption.setAccessibleName(m_autoResizeCaption.text());
    m_autoResizeCaption.setWordWrap(true);
    m_autoResizeCaption.setGeometry(27, 332, 210, 26);
    makeOverlayLabel(m_autoResizeCaption);

    sheetButton(m_ok, "ok_button1", "OK", "OK", m_okSheet, 0, {123, 361});
}

// Fills m_anchors by anchor value, which is how anchorButton() finds a button. The suffix gives
// names such as "leftup_button1".
void ImagePanel::placeAnchors() {
    placeCompass(*this, m_anchors, m_anchorSheet, AnchorPlace, AnchorStep, "1",
                 CompassOrder::SheetRows, [this](TAnchor anchor) { m_model.pressAnchor(anchor); });
}

void ImagePanel::connectControls() {
    connect(&m_open, &TKvoImage::triggered, this, &ImagePanel::choosePicture);
    connect(&m_preview, &WatermarkPreview::loadRequested, this, &ImagePanel::choosePicture);
    connect(&m_preview, &WatermarkPreview::invertRequested, this, [this] { m_model.invert(); });
    connect(&m_lock, &QCheckBox::toggled, this, [this](bool on) { m_model.setLockRatio(on); });
    connect(&m_widthBar, &QSlider::valueChanged, this,
            [this](int v) { m_model.setWidthPercent(v); });
    connect(&m_heightBar, &QSlider::valueChanged, this,
            [this](int v) { m_model.setHeightPercent(v); });
    for (QLineEdit* factor : {&m_widthFactor, &m_heightFactor}) {
        // Worked out while connecting and captured by value, so each box keeps its own axis after
        // the loop.
        const Axis axis = factor == &m_widthFactor ? Axis::X : Axis::Y;
        // Sent on Enter or when the box loses focus, so a half-typed factor such as "1." does not
        // reach the model at each key.
        connect(factor, &QLineEdit::editingFinished, this,
                [this, factor, axis] { m_model.enterFactor(axis, factor->text().toStdString()); });
    }
    connect(&m_alpha, &QSlider::valueChanged, this, [this](int v) { m_model.setAlpha(v); });
    connect(&m_alphaBox, &QSpinBox::valueChanged, this,
            [this](int v) { m_model.setAlphaPercent(v); });
    connect(&m_rotate, &QSlider::valueChanged, this, [this](int v) { m_model.setAngle(v); });
    connect(&m_rotateBox, &QSpinBox::valueChanged, this, [this](int v) { m_model.setAngle(v); });
    connect(&m_space, &QSlider::valueChanged, this, [this](int v) { m_model.setSpacing(v); });
    connect(&m_spaceBox, &QSpinBox::valueChanged, this, [this](int v) { m_model.setSpacing(v); });
    // The drag rendered drafts; the release renders in full quality.
    for (QSlider* slider : {&m_alpha, &m_rotate, &m_space}) {
        connect(slider, &QSlider::sliderReleased, this, [this] {
            // An exception must not leave a slot through Qt's event loop, so an Error from the
            // render is dropped here.
            try {
                m_editor.RenderPreview();
            } catch (const Error&) {
            }
        });
    }
    connect(&m_tile, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.setTiling(index == 1); });
    for (QLineEdit* box : {&m_x, &m_y}) {
        const Axis axis = box == &m_x ? Axis::X : Axis::Y;
        // Changed rather than edited: a screen reader sets the text without typing it.
        connect(box, &QLineEdit::textChanged, this, [this, axis](const QString& text) {
            m_model.setPositionText(axis, text.toStdString());
        });
    }
    connect(&m_autoResize, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setAutoResize(on); });
    // Toggles the check box rather than the model, so a click on the caption takes the same path
    // as a click on the box.
    connect(&m_autoResizeCaption, &ClickLabel::pressed, &m_autoResize, &QCheckBox::toggle);
    connect(&m_ok, &TKvoImage::triggered, this, [this] {
        try {
            m_editor.commitPanel(lkImage);
        } catch (const Error&) {
        }
    });
}

// Copies the whole state of the model into the controls. Signals are blocked at each write;
// otherwise the whole percent shown for an alpha would come back through setAlphaPercent and could
// shift the alpha it was made from.
void ImagePanel::refresh() {
    const auto setText = [](QLineEdit& edit, const std::string& text) {
        const QString value = QString::fromStdString(text);
        // Setting the text moves the cursor to the end. Typing in a position box leads back here
        // through the model, so an equal text is left alone and the cursor stays where the user is
        // typing.
        if (edit.text() != value) {
            const QSignalBlocker blocker(edit);
            edit.setText(value);
        }
    };
    const auto setValue = [](auto& control, int value) {
        const QSignalBlocker blocker(control);
        control.setValue(value);
    };
    const auto setChecked = [](QCheckBox& box, bool checked) {
        const QSignalBlocker blocker(box);
        box.setChecked(checked);
    };
    setChecked(m_lock, m_model.lockRatio());
    setValue(m_widthBar, m_model.widthPercent());
    setValue(m_heightBar, m_model.heightPercent());
    for (QLineEdit* factor : {&m_widthFactor, &m_heightFactor}) {
        const std::string& text = m_model.factorText(factor == &m_widthFactor ? Axis::X : Axis::Y);
        setText(*factor, text);
        QPalette palette = factor->palette();
        palette.setColor(QPalette::Text, editor::ImagePanelModel::factorIsPlain(text)
                                             ? PlainFactor
                                             : QColor(Qt::black));
        factor->setPalette(palette);
    }
    setValue(m_alpha, m_model.alpha());
    setValue(m_alphaBox, m_model.alphaPercent());
    setValue(m_rotate, m_model.angle());
    setValue(m_rotateBox, m_model.angle());
    {
        const QSignalBlocker blocker(m_tile);
        m_tile.setCurrentIndex(m_model.tiling() ? 1 : 0);
    }
    // Spacing matters to a tiled watermark, so its controls are greyed otherwise; their values are
    // still written, ready for when tiling is turned on.
    m_space.setEnabled(m_model.tiling());
    m_spaceBox.setEnabled(m_model.tiling());
    setValue(m_space, m_model.spacing());
    setValue(m_spaceBox, m_model.spacing());
    setText(m_x, m_model.positionText(Axis::X));
    setText(m_y, m_model.positionText(Axis::Y));
    setChecked(m_autoResize, m_model.autoResize());
    // The preview reads its picture from the editor while painting, so it has to be told to
    // repaint.
    m_preview.update();
}

// libraryFolder is read on the first call alone; a later change has no effect on the dialog
// already made. The dialog has the panel as its Qt parent and is also held by m_library, which is
// destroyed before the QWidget base deletes its children, so it is deleted once.
Twatermark_Form& ImagePanel::libraryDialog() {
    if (!m_library) {
        m_library = std::make_unique<Twatermark_Form>(this, libraryFolder.empty() ? appFolder()
                                                                                  : libraryFolder);
    }
    return *m_library;
}

// Reached from the open button, the preview's menu and a double click on the preview. An unset
// askPicture counts as no choice.
void ImagePanel::choosePicture() {
    const QString path = askPicture ? askPicture() : QString();
    if (path.isEmpty()) {
        return;
    }
    m_model.chooseWatermark(path.toStdString());
    refresh();
}

} // namespace lumigraf
