/*
 * Holds the settings of the image watermark panel and pushes each change into the selected image
 * layer. A typical setter clamps its input, stores it in the panel, writes it to the layer through
 * changeLayer, renders, and then calls notify so that the window reads the values again. With no
 * image layer selected the panel still keeps the value, and makeLayer later copies it into a new
 * layer. The position is held by the editor instead, with only the box texts kept here. Loading a
 * layer goes the other way and fills the fields directly, without the setters.
 */
#include "ImagePanelModel.h"

#include "PanelNumbers.h"
#include "layers/Rounding.h"
#include "platform/Error.h"

#include <algorithm>

namespace lumigraf::editor {

namespace {

// In the position boxes this value is handled like unreadable text, so typing -10000 brings up the
// message too.
constexpr double kNotANumber = -10000; // what a box that does not read as a number gives
// In percent, like the box text: it is stored as a centre of 0.9.
constexpr double kPositionAfterMessage = 90;

// The two conversions do not undo each other from this side: alpha 200 is 78.4 percent and shows
// as 78, while 78 percent is 198.9 and gives alpha 199. Starting from a whole percentage the trip
// back is exact, as one percent spans more than two alpha steps.
int percentOfAlpha(int alpha) {
    return static_cast<int>(roundEven(alpha * 100 / 255.0));
}

int alphaOfPercent(int percent) {
    return static_cast<int>(roundEven(percent * 255 / 100.0));
}

} // namespace

ImagePanelModel::ImagePanelModel(EditorModel& editor, Settings settings)
    : m_editor(editor), m_settings(std::move(settings)) {
    // The editor is handed a pointer to this object, which the destructor takes back; the editor
    // must therefore outlive the panel.
    m_editor.setPanel(lkImage, this);
}

ImagePanelModel::~ImagePanelModel() {
    m_editor.setPanel(lkImage, nullptr);
}

void ImagePanelModel::notify() {
    if (changed) {
        changed();
    }
}

// A layer that cannot draw leaves the canvas as it was; the panel goes on.
void ImagePanelModel::render() {
    try {
        m_editor.RenderPreview();
    } catch (const Error&) {
    }
}

// Does nothing when the editor returns no selected image layer. The cast relies on a layer of kind
// lkImage being a TImageLayer.
void ImagePanelModel::changeLayer(const std::function<void(TImageSettings&)>& change) {
    if (TLayer* layer = m_editor.selectedLayerOf(lkImage)) {
        change(static_cast<TImageLayer&>(*layer).Settings);
    }
}

void ImagePanelModel::setAlpha(int alpha) {
    m_alpha = std::clamp(alpha, 0, 255);
    {
        // While this guard lives, setAlphaPercent stores its number and goes no further. Otherwise
        // a percentage echoed back during the render would replace the exact alpha with a rounded
        // one, such as 199 for 200.
        const FlagGuard updating = m_editor.updateControls();
        m_alphaPercent = percentOfAlpha(m_alpha);
        changeLayer([this](TImageSettings& s) { s.Alpha = m_alpha; });
        render();
    }
    notify();
}

void ImagePanelModel::setAlphaPercent(int percent) {
    m_alphaPercent = std::clamp(percent, 0, 100);
    if (m_editor.UpdatingControls()) {
        return;
    }
    const int alpha = alphaOfPercent(m_alphaPercent);
    // An unchanged alpha ends here without a render. A changed one goes through setAlpha, which
    // works out the percentage again and arrives at the same number.
    if (alpha != m_alpha) {
        setAlpha(alpha);
    }
}

// Values are clamped, not wrapped: 370 becomes 360, and 360 is kept as it is and not turned into
// 0.
void ImagePanelModel::setAngle(int degrees) {
    m_angle = std::clamp(degrees, 0, 360);
    changeLayer([this](TImageSettings& s) { s.Angle = m_angle; });
    render();
    notify();
}

void ImagePanelModel::setSpacing(int spacing) {
    m_spacing = std::clamp(spacing, 0, kSpacingMax);
    changeLayer([this](TImageSettings& s) { s.TileSpacing = m_spacing; });
    render();
    notify();
}

void ImagePanelModel::setTiling(bool tile) {
    m_tiling = tile;
    changeLayer([tile](TImageSettings& s) { s.Tile = tile ? 1 : 0; });
    {
        // Tiles start at the smallest position the boxes take; a single stamp at the
        // top-left corner.
        const FlagGuard suspended = m_editor.suspendRender();
        // As a centre, -50 percent lies below the lowest one allowed, so setPositionText clamps it
        // and the boxes end up showing -10. The guard is released at the end of this block, before
        // the single render that shows both coordinates.
        const std::string corner = tile ? "-50" : "0";
        setPositionText(Axis::X, corner);
        setPositionText(Axis::Y, corner);
    }
    render();
    notify();
}

// The box holds percent and the centre is a fraction, so "37.5" is stored as 0.375. Text within
// the range is kept just as typed, so that it does not change under the user's hands; only a
// clamped or unreadable entry is rewritten.
void ImagePanelModel::setPositionText(Axis axis, const std::string& text) {
    std::string shown = text;
    std::optional<double> number = parseDecimal(text);
    if (!number || *number == kNotANumber) {
        if (showMessage) {
            showMessage(kNotADigit);
        }
        number = kPositionAfterMessage;
        shown = decimalText(kPositionAfterMessage);
    }
    double value = *number / 100;
    if (value < EditorModel::kImageCentreMin) {
        value = EditorModel::kImageCentreMin;
        shown = "-10";
    } else if (value > EditorModel::kImageCentreMax) {
        value = EditorModel::kImageCentreMax;
        shown = "110";
    }
    (axis == Axis::X ? m_xText : m_yText) = shown;
    // The whole centre is read first and one coordinate replaced, so the other axis keeps its
    // place.
    Centre centre = m_editor.ImagePanelCenter();
    (axis == Axis::X ? centre.x : centre.y) = value;
    try {
        m_editor.setPanelCenter(lkImage, centre);
    } catch (const Error&) {
    }
    notify();
}

// Writes the texts directly and not through setPositionText, so showing the centre does not set it
// again.
void ImagePanelModel::showCentre() {
    const Centre centre = m_editor.ImagePanelCenter();
    m_xText = decimalText(centre.x * 100);
    m_yText = decimalText(centre.y * 100);
    notify();
}

void ImagePanelModel::pressAnchor(TAnchor anchor) {
    try {
        m_editor.chooseAnchor(lkImage, anchor);
    } catch (const Error&) {
    }
    // Runs after a failure too, so the boxes agree with whatever centre the editor now holds.
    showCentre();
}

// Turning the lock on does not even out two different percentages by itself; the next call to
// setWidthPercent or setHeightPercent does.
void ImagePanelModel::setLockRatio(bool locked) {
    m_lockRatio = locked;
    changeLayer([locked](TImageSettings& s) { s.LockAspect = locked ? 1 : 0; });
    notify();
}

void ImagePanelModel::setWidthPercent(int percent) {
    // Must be stored before the partner is called. With both at 100 and the lock on, 200 sets
    // m_width, then setHeightPercent(200) sets m_height, finds the two equal and does not call
    // back; without that comparison the two would call each other endlessly. The inner call
    // renders and notifies while the layer still has its old width, and the render below draws the
    // final size.
    m_width = std::clamp(percent, kSizeMin, kSizeMax);
    if (m_lockRatio && m_height != m_width) {
        setHeightPercent(m_width);
    }
    m_widthFactor = decimalText(m_width / 100.0);
    changeLayer([this](TImageSettings& s) { s.WidthPercent = m_width; });
    if (m_autoResize) {
        estimateWidth();
    }
    render();
    notify();
}

void ImagePanelModel::setHeightPercent(int percent) {
    m_height = std::clamp(percent, kSizeMin, kSizeMax);
    if (m_lockRatio && m_width != m_height) {
        setWidthPercent(m_height);
    }
    m_heightFactor = decimalText(m_height / 100.0);
    changeLayer([this](TImageSettings& s) { s.HeightPercent = m_height; });
    if (m_autoResize) {
        estimateHeight();
    }
    render();
    notify();
}

void ImagePanelModel::enterFactor(Axis axis, const std::string& text) {
    // Text that is no number counts as 1, which is 100 percent. A factor of 9 would be 900 and is
    // held at 500.
    const double factor = parseDecimal(text).value_or(1.0);
    const int percent =
        static_cast<int>(std::clamp<double>(roundEven(factor * 100), kSizeMin, kSizeMax));
    const int current = axis == Axis::X ? m_width : m_height;
    // With the bar at 33, typing "0.333" rounds to 33 and the text stays. From another position
    // the setter runs and writes the factor anew from the whole percentage.
    if (percent == current) {
        // The bar does not move, so the box keeps what was typed.
        (axis == Axis::X ? m_widthFactor : m_heightFactor) = text;
        render();
        notify();
        return;
    }
    if (axis == Axis::X) {
        setWidthPercent(percent);
    } else {
        setHeightPercent(percent);
    }
}

// The watermark's width at the new percentage, estimated from the original picture
// before it is drawn, so that the ratio follows the bar at once.
void ImagePanelModel::estimateWidth() {
    const FastBitmap& original = m_editor.PanelOriginalPicture();
    // For an original 400 wide, a preview scale of 0.5 and 150 percent, w is 300; over a picture
    // 1000 wide the ratio is 0.3. The pictureWidth test below avoids a division by zero and leaves
    // the old ratio in place.
    const int w =
        static_cast<int>(roundEven(original.width() * m_editor.PreviewScaleX() * m_width / 100.0));
    const int pictureWidth = m_editor.SourcePicture().width();
    if (pictureWidth > 0) {
        m_autoWidthRatio = double(w) / pictureWidth;
        changeLayer([this](TImageSettings& s) { s.AutoWidthRatio = m_autoWidthRatio; });
    }
    m_editor.setLastImageSize({w, m_editor.LastImageSize().height});
}

void ImagePanelModel::estimateHeight() {
    const FastBitmap& original = m_editor.PanelOriginalPicture();
    const int h = static_cast<int>(
        roundEven(original.height() * m_editor.PreviewScaleY() * m_height / 100.0));
    // The aspect is height over width, so the width is worked out here as well. Under the lock
    // setWidthPercent has already stored the new m_width, so both figures belong to the same
    // change.
    const int w =
        static_cast<int>(roundEven(original.width() * m_editor.PreviewScaleX() * m_width / 100.0));
    if (w > 0) {
        m_autoAspect = double(h) / w;
        changeLayer([this](TImageSettings& s) { s.AutoAspect = m_autoAspect; });
    }
    m_editor.setLastImageSize({w, h});
}

void ImagePanelModel::setAutoResize(bool checked) {
    m_autoResize = checked;
    // While rendering is suspended only the panel's own flag changes; the layer is left alone and
    // the window is not told.
    if (m_editor.RenderSuspended()) {
        return;
    }
    if (checked) {
        // The figures of the watermark as last drawn.
        const BitmapSize last = m_editor.LastImageSize();
        const int pictureWidth = m_editor.SourcePicture().width();
        if (pictureWidth > 0 && last.width > 0) {
            // A watermark last drawn at 300x150 on a picture 1000 wide gives a ratio of 0.3 and an
            // aspect of 0.5. Both reach the layer before its AutoResize flag is set and the render
            // follows.
            m_autoWidthRatio = double(last.width) / pictureWidth;
            m_autoAspect = double(last.height) / last.width;
            changeLayer([this](TImageSettings& s) {
                s.AutoWidthRatio = m_autoWidthRatio;
                s.AutoAspect = m_autoAspect;
            });
        }
    }
    changeLayer([checked](TImageSettings& s) { s.AutoResize = checked ? 1 : 0; });
    render();
    notify();
}

bool ImagePanelModel::LoadVudizivodImage(const std::string& path) {
    // The order matters: the original picture is looked at only once the load has reported
    // success.
    if (!m_editor.loadPanelWatermark(path) || m_editor.PanelOriginalPicture().empty()) {
        return false;
    }
    try {
        m_settings.write(SetupKey::Logo, path);
    } catch (const Error&) {
        // The watermark is in use; only the next start will not remember it.
    }
    notify();
    return true;
}

bool ImagePanelModel::chooseWatermark(const std::string& path) {
    if (path.empty() || !LoadVudizivodImage(path)) {
        return false;
    }
    m_vudizivodFile = path;
    if (TLayer* layer = m_editor.selectedLayerOf(lkImage)) {
        auto& image = static_cast<TImageLayer&>(*layer);
        // Load takes no path, so the file name has to be in the layer before the call.
        image.FileName = path;
        image.Load();
        if (layerPictureChanged) {
            layerPictureChanged();
        }
    }
    render();
    return true;
}

void ImagePanelModel::invert() {
    FastBitmap& picture = m_editor.PanelPicture();
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* row = picture.row(y);
        // Three bytes make a pixel, and whatever lies past them in a row is not touched. Inverting
        // twice restores the picture, as 200 becomes 55 and then 200 again.
        for (int x = 0; x < 3 * picture.width(); ++x) {
            row[x] = static_cast<std::uint8_t>(255 - row[x]);
        }
    }
    render();
    notify();
}

// Takes the original planes, not the working picture that invert changes. The centre is not copied
// here, since it is kept by the editor and not by this panel.
std::unique_ptr<TLayer> ImagePanelModel::makeLayer() const {
    auto layer = std::make_unique<TImageLayer>();
    layer->setPlanes(m_editor.PanelOriginalPicture(), m_editor.PanelOriginalMask());
    layer->FileName = m_vudizivodFile;
    TImageSettings& s = layer->Settings;
    s.LockAspect = m_lockRatio ? 1 : 0;
    s.WidthPercent = m_width;
    s.HeightPercent = m_height;
    s.Alpha = m_alpha;
    s.Angle = m_angle;
    s.Tile = m_tiling ? 1 : 0;
    s.TileSpacing = m_spacing;
    s.AutoResize = m_autoResize ? 1 : 0;
    s.AutoWidthRatio = m_autoWidthRatio;
    s.AutoAspect = m_autoAspect;
    return layer;
}

bool ImagePanelModel::tabChosen() {
    // A ratio of 0 means that no figures have been captured yet. If they still cannot be taken,
    // for instance while rendering is suspended, the ratio stays 0 and the next call tries again.
    if (!m_autoResize || m_autoWidthRatio != 0) {
        return true;
    }
    // Off and on again: the first render measures the watermark, the second
    // captures its figures.
    setAutoResize(false);
    setAutoResize(true);
    return false;
}

void ImagePanelModel::loadLayer(const TLayer& layer) {
    if (layer.Kind != lkImage) {
        return;
    }
    const auto& image = static_cast<const TImageLayer&>(layer);
    if (const auto& planes = image.planes()) {
        m_editor.PanelPicture() = planes->picture;
        m_editor.PanelMask() = planes->mask;
    }
    const TImageSettings& s = image.Settings;
    // The fields are set directly because the setters would write back to the selected layer and,
    // with the lock on, force a layer of 200 by 100 percent to equal sides. They are all in place
    // before setPositionText notifies the window.
    m_lockRatio = s.LockAspect != 0;
    m_width = std::clamp(s.WidthPercent, kSizeMin, kSizeMax);
    m_height = std::clamp(s.HeightPercent, kSizeMin, kSizeMax);
    m_widthFactor = decimalText(m_width / 100.0);
    m_heightFactor = decimalText(m_height / 100.0);
    m_alpha = std::clamp(s.Alpha, 0, 255);
    m_alphaPercent = percentOfAlpha(m_alpha);
    m_angle = std::clamp(s.Angle, 0, 360);
    m_tiling = s.Tile != 0;
    m_spacing = std::clamp(s.TileSpacing, 0, kSpacingMax);
    m_autoResize = s.AutoResize != 0;
    const FlagGuard suspended = m_editor.suspendRender();
    // Both coordinates are copied before either box is set: s refers to the layer's own settings,
    // and setting the first box already passes a centre to the editor.
    const double x = s.CenterX;
    const double y = s.CenterY;
    setPositionText(Axis::X, decimalText(x * 100));
    setPositionText(Axis::Y, decimalText(y * 100));
}

} // namespace lumigraf::editor
