/*
 * Loads the selected picture and composes it with the layer stack into the preview.
 * LoadCurrentPicture fills the source bitmap, its scales and its facts but does not render, so
 * callers decide when to do that. RenderPreview composes design(), a clone of the stack with the
 * panels' anchors and output size written in, plus the layer an open panel would add. Panels are
 * borrowed pointers in an array indexed by layer kind, where null means no panel. Opening a design
 * or loading a selected layer into its panel holds renders back with a FlagGuard.
 */
#include "EditorModel.h"

#include "AnchorObserver.h"
#include "canvas/CropOverlay.h"
#include "imagelist/PreviewRules.h"
#include "layers/Composition.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"
#include "platform/ImageIO.h"

#include <algorithm>
#include <filesystem>

namespace lumigraf::editor {

namespace {

// A text layer draws only when its text box held something.
bool hasText(const TLayer& layer) {
    // The cast is unchecked, so only a layer of kind lkText may be passed. Lines {"", ""} count as
    // no text, while {"", " "} count as text.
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
    // at() throws std::out_of_range for a kind beyond the array.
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
    // The load works on locals and the members are written only after it succeeds, so an exception
    // leaves the previous bitmap, scales and facts matching each other.
    EditingPicture editing;
    int depth = 0;
    try {
        Picture picture = loadPicture(path);
        // Must come before the picture is moved into editingPicture below.
        depth = imagelist::bitDepthOf(picture, extension);
        // Shown as the camera meant it, as the batch run writes it.
        const bool reduce = !m_program.BatchRunning && m_oversize && m_oversize();
        editing = editingPicture(std::move(picture), "." + extension, reduce);
    } catch (const std::exception&) {
        return false;
    }
    m_source = std::move(editing.bitmap);
    m_scaleX = editing.size.scaleX;
    m_scaleY = editing.size.scaleY;
    // Until the next render, the result size is that of the source without any layer applied.
    m_result = {m_source.width(), m_source.height()};
    // Dividing by the scale undoes the reduction: a source 1000 wide at scale 0.25 gives 4000.
    // Rounding comes before the cast because the cast alone would cut 3999.9999 down to 3999.
    m_originalSize = {static_cast<int>(roundEven(m_source.width() / m_scaleX)),
                      static_cast<int>(roundEven(m_source.height() / m_scaleY))};
    const imagelist::ImageEntry& entry = m_list.entry(index);
    m_facts = {entry.name, entry.size, entry.exif};
    m_panelPicture = m_panelOriginalPicture;
    m_panelMask = m_panelOriginalMask;
    m_colourDepth = depth;
    // A negative code is stored as 0.
    m_colourDepthCode = std::max(imagelist::bitDepthCode(depth), 0);
    // Panels are told last, so whatever they read back from the model in pictureLoaded already
    // belongs to the new picture.
    for (LayerPanel* panel : m_panels) {
        if (panel) {
            panel->pictureLoaded();
        }
    }
    return true;
}

LayerStack EditorModel::design() const {
    // Panel values go into this clone, so the layers in m_stack keep their own anchors and sizes.
    LayerStack design = cloneStack(m_stack);
    // One anchor per panel, shared by the layers of its kind: it places the one
    // selected in the layer list.
    if (m_selectedRow >= 0 && m_selectedRow < static_cast<int>(design.size())) {
        TLayer& selected = *design[static_cast<std::size_t>(m_selectedRow)];
        // A panel anchor of anNone overrides nothing, and the layer keeps the anchor it carries.
        if (selected.Kind == lkText && m_textAnchor != anNone) {
            static_cast<TTextLayer&>(selected).Anchor = m_textAnchor;
        } else if (selected.Kind == lkImage && m_imageAnchor != anNone) {
            static_cast<TImageLayer&>(selected).Anchor = m_imageAnchor;
        }
    }
    // The resize panel is where the output size lives, for every resize layer.
    if (m_resizeChoice) {
        for (auto& layer : design) {
            if (layer->Kind == lkResize) {
                static_cast<TResizeLayer&>(*layer).followPanel(*m_resizeChoice);
            }
        }
    }
    return design;
}

void EditorModel::openDesign(LayerStack design) {
    m_stack = std::move(design);
    // The old row counted into the replaced stack.
    m_selectedRow = -1;
    const FlagGuard suspended = suspendRender();
    // Each panel gets only the first layer of its kind: for text, image, text, the text panel
    // takes row 0, the image panel row 1, and row 2 is skipped.
    std::array<bool, kTabCount> seen{};
    for (const auto& layer : m_stack) {
        const auto kind = static_cast<std::size_t>(layer->Kind);
        // A negative kind becomes a huge std::size_t in the cast, so the one size check rejects it
        // too and keeps both array lookups in range.
        if (kind >= seen.size() || seen[kind]) {
            continue;
        }
        seen[kind] = true;
        if (LayerPanel* panel = m_panels[kind]) {
            panel->designOpened(*layer);
        }
    }
    // One layer with its own anchor clears both panel anchors, because design() would otherwise
    // write the panel's anchor over it once that layer is selected. The test follows the
    // designOpened calls, so it also overrules anchors set during them.
    const bool ownAnchors = std::any_of(m_stack.begin(), m_stack.end(), [](const auto& layer) {
        return (layer->Kind == lkText && static_cast<const TTextLayer&>(*layer).Anchor != anNone) ||
               (layer->Kind == lkImage && static_cast<const TImageLayer&>(*layer).Anchor != anNone);
    });
    if (ownAnchors) {
        m_textAnchor = anNone;
        m_imageAnchor = anNone;
    }
}

void EditorModel::RenderPreview() {
    if (m_renderSuspended || m_source.empty()) {
        return;
    }
    LayerStack design = this->design();
    // Counted before the pending layer is appended, so the observer is told how many layers come
    // from the stack.
    const std::size_t stackSize = design.size();
    if (!m_program.BatchRunning) {
        if (std::unique_ptr<TLayer> pending = pendingLayer()) {
            design.push_back(std::move(pending));
        }
    }
    AnchorObserver observer(*this, design, stackSize);
    ComposeSettings settings;
    settings.purpose = m_program.BatchRunning ? ComposeFor::Output : ComposeFor::Preview;
    settings.scaleX = m_scaleX;
    settings.scaleY = m_scaleY;
    settings.draft = m_program.LeftButtonDown;
    settings.picture = m_facts;
    settings.observer = &observer;

    FastBitmap work;
    // The lambda writes to a local by reference and its size is read on the next line, so this
    // relies on run() returning only when the job is done. Composing into a local also keeps
    // m_result and m_work paired if a layer throws.
    m_composer.run([&] { work = composePicture(design, m_source, settings); });
    m_result = {work.width(), work.height()};
    m_work = std::move(work);
    if (!m_program.BatchRunning) {
        // Comes after m_result is set, since the crop rectangle is computed from the new size.
        updateCropRect();
    }
    if (repaintCanvas) {
        repaintCanvas();
    }
}

// What the open panel would add, drawn after the stack when its kind has no layer
// yet. The crop panel adds nothing: it only moves the overlay.
std::unique_ptr<TLayer> EditorModel::pendingLayer() const {
    // The position of the first set flag is the kind of the open panel.
    const auto open = std::find(m_panelActive.begin(), m_panelActive.end(), true);
    if (open == m_panelActive.end()) {
        return nullptr;
    }
    const auto kind = static_cast<TLayerKind>(open - m_panelActive.begin());
    if (kind == lkCrop || LayerCounts()[kind] > 0) {
        return nullptr;
    }
    std::unique_ptr<TLayer> layer = panelLayer(kind);
    if (!layer || (kind == lkText && !hasText(*layer))) {
        return nullptr;
    }
    // It is placed and sized as the panel stands, as design() does for committed layers.
    if (kind == lkText) {
        // The panel's anchor is written even when it is anNone, replacing whatever makeLayer()
        // set.
        static_cast<TTextLayer&>(*layer).Anchor = m_textAnchor;
    } else if (kind == lkImage) {
        static_cast<TImageLayer&>(*layer).Anchor = m_imageAnchor;
    } else if (kind == lkResize && m_resizeChoice) {
        static_cast<TResizeLayer&>(*layer).followPanel(*m_resizeChoice);
    }
    return layer;
}

// The overlay follows the crop panel, which shows a selected crop layer's values.
void EditorModel::updateCropRect() {
    // With the crop panel closed, the last rectangle stays in m_cropRect.
    if (!m_panelActive[lkCrop]) {
        return;
    }
    const std::unique_ptr<TLayer> crop = panelLayer(lkCrop);
    if (!crop) {
        return;
    }
    const TCropSettings& s = static_cast<const TCropLayer&>(*crop).Settings;
    const canvas::CropPanelValues values =
        s.PercentMode ? canvas::CropPanelValues{canvas::CropUnits::Percent, s.LeftPercent,
                                                s.TopPercent, s.RightPercent, s.BottomPercent}
                      : canvas::CropPanelValues{canvas::CropUnits::Pixels, double(s.LeftPixel),
                                                double(s.TopPixel), double(s.RightPixel),
                                                double(s.BottomPixel)};
    m_cropRect =
        canvas::CropRect(values, QSize(m_result.width, m_result.height), {m_scaleX, m_scaleY});
}

std::unique_ptr<TLayer> EditorModel::panelLayer(TLayerKind kind) const {
    LayerPanel* panel = m_panels[static_cast<std::size_t>(kind)];
    std::unique_ptr<TLayer> layer = panel ? panel->makeLayer() : nullptr;
    // A panel's layer of another kind is dropped, which is what makes the static_casts here and in
    // the callers valid.
    if (!layer || layer->Kind != kind) {
        return nullptr;
    }
    // The centre is kept by the model, so it replaces the one the panel put into its layer.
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
    // The presence test stands before the dereference, so a stack without a crop layer never reads
    // through end().
    return canvas::cropOverlayShown(m_currentTab, crop != m_stack.end(),
                                    crop != m_stack.end() && (*crop)->Enabled);
}

std::array<int, kTabCount> EditorModel::LayerCounts() const {
    std::array<int, kTabCount> counts{};
    for (const auto& layer : m_stack) {
        // Kinds outside the tabs are left out. A stack of text, text, crop gives {2, 0, 0, 1, 0,
        // 0}.
        if (layer->Kind >= 0 && layer->Kind < kTabCount) {
            ++counts[static_cast<std::size_t>(layer->Kind)];
        }
    }
    return counts;
}

void EditorModel::selectRow(int row) {
    // With three layers, row 2 is kept, while 3 or -5 becomes -1.
    m_selectedRow = row >= 0 && row < static_cast<int>(m_stack.size()) ? row : -1;
}

BitmapSize EditorModel::measureText(const TTextLayer& layer) {
    WatermarkSize size;
    m_composer.run([&] { size = layer.Measure(m_facts, m_scaleX, m_scaleY); });
    // An empty measurement is returned to the caller but does not replace the last usable size.
    if (size.width > 0 && size.height > 0) {
        m_lastTextSize = {size.width, size.height};
    }
    return {size.width, size.height};
}

std::optional<TLayerKind> EditorModel::loadSelectedLayer() {
    // Checked against the current size because layerStack() hands out a mutable stack, which can
    // shrink after the row was set.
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
    // The kind is returned even when no panel is set for it.
    return layer.Kind;
}

TLayer* EditorModel::selectedLayerOf(TLayerKind kind) {
    if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_stack.size())) {
        return nullptr;
    }
    TLayer& layer = *m_stack[static_cast<std::size_t>(m_selectedRow)];
    // The pointer leads into m_stack and is valid only while that layer stays there.
    return layer.Kind == kind ? &layer : nullptr;
}

void EditorModel::setPanelWatermark(FastBitmap picture, FastBitmap mask) {
    // The originals are filled first because the working pair is then taken from them.
    m_panelOriginalPicture = std::move(picture);
    m_panelOriginalMask = std::move(mask);
    m_panelPicture = m_panelOriginalPicture;
    m_panelMask = m_panelOriginalMask;
}

bool EditorModel::loadPanelWatermark(const std::string& path) {
    std::error_code error;
    // With the error_code overload, a file system error gives false instead of an exception.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    try {
        // Both planes are read before either is stored, so a failed read cannot leave a new
        // picture with an old mask.
        WatermarkPlanes planes = loadWatermarkPlanes(path);
        setPanelWatermark(std::move(planes.picture), std::move(planes.mask));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace lumigraf::editor
