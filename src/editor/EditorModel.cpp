#include "EditorModel.h"

#include "AnchorObserver.h"
#include "canvas/CropOverlay.h"
#include "imagelist/PreviewRules.h"
#include "layers/Composition.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"
#include "output/ExifOrientation.h"
#include "platform/ImageIO.h"

#include <algorithm>
#include <filesystem>

namespace lumigraf::editor {

namespace {

// A text layer draws only when its text box held something.
bool hasText(const TLayer& layer) {
    const auto& text = static_cast<const TTextLayer&>(layer);
    for (const std::string& line : text.Lines) {
        if (!line.empty()) {
            return true;
        }
    }
    return false;
}

} // namespace

EditorModel::EditorModel(ProgramState& program, imagelist::ImageList& list, OversizeOption oversize)
    : m_program(program), m_list(list), m_oversize(std::move(oversize)) {}

void EditorModel::setPanel(TLayerKind kind, LayerPanel* panel) {
    m_panels.at(static_cast<std::size_t>(kind)) = panel;
}

void EditorModel::setResizeChoice(std::optional<ResizePanelState> choice) {
    m_resizeChoice = std::move(choice);
}

bool EditorModel::LoadCurrentPicture() {
    if (m_list.Selection().empty()) {
        m_list.select(0);
    }
    if (m_list.Selection().empty()) {
        return false; // the list holds no picture
    }
    const int index = m_list.Selection().front();
    const std::string& path = m_list.file_list_path(index);
    const std::string extension = extensionOf(path);
    if (extension.empty()) {
        return true;
    }
    FastBitmap source;
    PreviewSize size;
    int depth = 0;
    try {
        Picture picture = loadPicture(path);
        // Shown as the camera meant it, as the batch run writes it.
        orientPicture(picture);
        depth = imagelist::bitDepthOf(picture, extension);
        FastBitmap full = composingBitmap(picture, "." + extension);
        size = {full.width(), full.height(), 1.0, 1.0};
        if (!m_program.BatchRunning && m_oversize && m_oversize()) {
            size = previewSize(full.width(), full.height());
        }
        source = previewBitmap(full, size);
    } catch (const std::exception&) {
        return false;
    }
    m_source = std::move(source);
    m_scaleX = size.scaleX;
    m_scaleY = size.scaleY;
    m_result = {m_source.width(), m_source.height()};
    m_originalSize = {static_cast<int>(roundEven(m_source.width() / m_scaleX)),
                      static_cast<int>(roundEven(m_source.height() / m_scaleY))};
    const imagelist::ImageEntry& entry = m_list.entry(index);
    m_facts = {entry.name, entry.size, entry.exif};
    m_panelPicture = m_panelOriginalPicture;
    m_panelMask = m_panelOriginalMask;
    m_colourDepth = depth;
    m_colourDepthCode = std::max(imagelist::bitDepthCode(depth), 0);
    for (LayerPanel* panel : m_panels) {
        if (panel) {
            panel->pictureLoaded();
        }
    }
    return true;
}

void EditorModel::RenderPreview() {
    if (m_renderSuspended || m_source.empty()) {
        return;
    }
    AnchorObserver observer(*this);
    RenderContext context;
    context.scaleX = m_scaleX;
    context.scaleY = m_scaleY;
    context.draft = m_program.LeftButtonDown;
    context.cropActive = m_program.BatchRunning; // the preview is never cropped
    context.picture = m_facts;
    context.resizePanel = m_resizeChoice;
    context.observer = &observer;

    const BitmapSize previous = m_result;
    try {
        FastBitmap work = ApplyStack(m_stack, m_source, context);
        m_result = {work.width(), work.height()};
        if (!m_program.BatchRunning) {
            drawPendingPanel(work, context);
        }
        m_work = std::move(work);
    } catch (...) {
        m_result = previous;
        throw;
    }
    if (repaintCanvas) {
        repaintCanvas();
    }
}

// What the open panel would add, drawn when its kind has no layer yet. The crop
// panel cuts nothing: it only moves the overlay.
void EditorModel::drawPendingPanel(FastBitmap& work, const RenderContext& context) {
    const auto open = std::find(m_panelActive.begin(), m_panelActive.end(), true);
    if (open == m_panelActive.end()) {
        return;
    }
    const auto kind = static_cast<TLayerKind>(open - m_panelActive.begin());
    if (kind == lkCrop) {
        // The overlay follows the panel, which shows a selected crop layer's values.
        if (const std::unique_ptr<TLayer> crop = panelLayer(kind)) {
            const TCropSettings& s = static_cast<const TCropLayer&>(*crop).Settings;
            const canvas::CropPanelValues values =
                s.PercentMode
                    ? canvas::CropPanelValues{canvas::CropUnits::Percent, s.LeftPercent,
                                              s.TopPercent, s.RightPercent, s.BottomPercent}
                    : canvas::CropPanelValues{canvas::CropUnits::Pixels, double(s.LeftPixel),
                                              double(s.TopPixel), double(s.RightPixel),
                                              double(s.BottomPixel)};
            m_cropRect = canvas::CropRect(values, QSize(m_result.width, m_result.height),
                                          {m_scaleX, m_scaleY});
        }
        return;
    }
    if (LayerCounts()[kind] > 0) {
        return;
    }
    const std::unique_ptr<TLayer> layer = panelLayer(kind);
    if (!layer || (kind == lkText && !hasText(*layer))) {
        return;
    }
    m_pendingLayer = layer.get();
    try {
        work = layer->Apply(std::move(work), context);
    } catch (...) {
        m_pendingLayer = nullptr;
        throw;
    }
    m_pendingLayer = nullptr;
    m_result = {work.width(), work.height()};
}

std::unique_ptr<TLayer> EditorModel::panelLayer(TLayerKind kind) const {
    LayerPanel* panel = m_panels[static_cast<std::size_t>(kind)];
    std::unique_ptr<TLayer> layer = panel ? panel->makeLayer() : nullptr;
    if (!layer || layer->Kind != kind) {
        return nullptr;
    }
    if (kind == lkText) {
        auto& text = static_cast<TTextLayer&>(*layer);
        text.Settings.CenterX = m_textCentre.x;
        text.Settings.CenterY = m_textCentre.y;
    } else if (kind == lkImage) {
        auto& image = static_cast<TImageLayer&>(*layer);
        image.Settings.CenterX = m_imageCentre.x;
        image.Settings.CenterY = m_imageCentre.y;
    }
    return layer;
}

bool EditorModel::cropOverlayShown() const {
    const auto crop = std::find_if(m_stack.begin(), m_stack.end(),
                                   [](const auto& layer) { return layer->Kind == lkCrop; });
    return canvas::cropOverlayShown(m_currentTab, crop != m_stack.end(),
                                    crop != m_stack.end() && (*crop)->Enabled);
}

std::array<int, kTabCount> EditorModel::LayerCounts() const {
    std::array<int, kTabCount> counts{};
    for (const auto& layer : m_stack) {
        if (layer->Kind >= 0 && layer->Kind < kTabCount) {
            ++counts[static_cast<std::size_t>(layer->Kind)];
        }
    }
    return counts;
}

void EditorModel::selectRow(int row) {
    m_selectedRow = row >= 0 && row < static_cast<int>(m_stack.size()) ? row : -1;
}

BitmapSize EditorModel::measureText(const TTextLayer& layer) {
    RenderContext context;
    context.scaleX = m_scaleX;
    context.scaleY = m_scaleY;
    context.picture = m_facts;
    const WatermarkSize size = layer.Measure(context);
    if (size.width > 0 && size.height > 0) {
        m_lastTextSize = {size.width, size.height};
    }
    return {size.width, size.height};
}

std::optional<TLayerKind> EditorModel::loadSelectedLayer() {
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_stack.size())) {
        return std::nullopt;
    }
    const TLayer& layer = *m_stack[static_cast<std::size_t>(m_selectedRow)];
    if (layer.Kind < 0 || layer.Kind >= kTabCount) {
        return std::nullopt;
    }
    if (LayerPanel* panel = m_panels[static_cast<std::size_t>(layer.Kind)]) {
        const FlagGuard suspended = suspendRender();
        panel->loadLayer(layer);
    }
    return layer.Kind;
}

TLayer* EditorModel::selectedLayerOf(TLayerKind kind) {
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_stack.size())) {
        return nullptr;
    }
    TLayer& layer = *m_stack[static_cast<std::size_t>(m_selectedRow)];
    return layer.Kind == kind ? &layer : nullptr;
}

void EditorModel::setPanelWatermark(FastBitmap picture, FastBitmap mask) {
    m_panelOriginalPicture = std::move(picture);
    m_panelOriginalMask = std::move(mask);
    m_panelPicture = m_panelOriginalPicture;
    m_panelMask = m_panelOriginalMask;
}

bool EditorModel::loadPanelWatermark(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    try {
        WatermarkPlanes planes = loadWatermarkPlanes(path);
        setPanelWatermark(std::move(planes.picture), std::move(planes.mask));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace lumigraf::editor
