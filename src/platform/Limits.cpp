/*
 * Decides whether a picture of a given size may be allocated, using fixed limits and two
 * per-thread settings, a pixel budget and a gate. The scoped objects set these and put the
 * previous value back when destroyed, so they must end in reverse order of creation. Both budget
 * classes share one variable: an inner budget replaces the outer one, even with a larger value.
 */
#include "Limits.h"

#include "Error.h"

#include <algorithm>
#include <string>

namespace lumigraf {

namespace {

// Pixels any file may claim whatever its size, and pixels per byte beyond that.
constexpr std::int64_t kFreePixels = std::int64_t(1) << 24;
constexpr std::int64_t kPixelsPerByte = 16384;

thread_local std::int64_t t_pixelBudget = 0; // 0: no budget
thread_local PixelGate* t_gate = nullptr;

} // namespace

ScopedPixelGate::ScopedPixelGate(PixelGate& gate) : m_previous(t_gate) {
    t_gate = &gate;
}

ScopedPixelGate::~ScopedPixelGate() {
    t_gate = m_previous;
}

DataPixelBudget::DataPixelBudget(std::size_t dataSize) : m_previous(t_pixelBudget) {
    // The cap keeps the product below at 2^44 or less. Up to 1024 bytes the free 2^24 pixels
    // apply; 2048 bytes allow 2^25.
    const std::int64_t bytes = static_cast<std::int64_t>(std::min<std::size_t>(dataSize, 1u << 30));
    t_pixelBudget = std::max(kFreePixels, bytes * kPixelsPerByte);
}

DataPixelBudget::~DataPixelBudget() {
    t_pixelBudget = m_previous;
}

PixelBudget::PixelBudget(std::int64_t pixels) : m_previous(t_pixelBudget) {
    // Zero would mean no budget at all, so the smallest budget is one pixel.
    t_pixelBudget = std::max<std::int64_t>(pixels, 1);
}

PixelBudget::~PixelBudget() {
    t_pixelBudget = m_previous;
}

void checkDimensions(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        throw Error("the picture has no pixels (" + std::to_string(width) + " x " +
                    std::to_string(height) + ")");
    }
    // The sides are tested first, so the product cannot overflow.
    if (width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels) {
        throw Error("the picture is too large (" + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels)");
    }
    if (t_pixelBudget != 0 && width * height > t_pixelBudget) {
        throw Error("the file claims a picture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels, more than its data can hold");
    }
    if (t_gate) {
        t_gate->admit(width * height);
    }
}

} // namespace lumigraf
