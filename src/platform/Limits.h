#pragma once

#include <cstddef>
#include <cstdint>

namespace lumigraf {

// Largest picture the program accepts. A header claiming more is refused before
// anything is allocated, so a hostile file cannot exhaust memory.
inline constexpr int kMaxDimension = 65535;
inline constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28; // 268 megapixels

// Throws Error when width x height is not a picture we are willing to allocate.
void checkDimensions(std::int64_t width, std::int64_t height);

// Asked, on the thread that installed it, for room for a picture of `pixels` pixels
// before a reader allocates it (checkDimensions asks). It may throw to refuse.
class PixelGate {
public:
    virtual void admit(std::int64_t pixels) = 0;

protected:
    ~PixelGate() = default;
};

// Installs a gate on this thread for its lifetime.
class ScopedPixelGate {
public:
    explicit ScopedPixelGate(PixelGate& gate);
    ~ScopedPixelGate();
    ScopedPixelGate(const ScopedPixelGate&) = delete;
    ScopedPixelGate& operator=(const ScopedPixelGate&) = delete;

private:
    PixelGate* m_previous;
};

// While one exists, checkDimensions on this thread also refuses pictures larger than
// its data can plausibly hold. Compressed formats can claim huge pictures in a few
// bytes; real files never pack more than a few thousand pixels into a byte.
class DataPixelBudget {
public:
    explicit DataPixelBudget(std::size_t dataSize);
    ~DataPixelBudget();
    DataPixelBudget(const DataPixelBudget&) = delete;
    DataPixelBudget& operator=(const DataPixelBudget&) = delete;

private:
    std::int64_t m_previous;
};

// While one exists, checkDimensions on this thread also refuses pictures of more than
// `pixels`: for a caller that bounds the work of a whole render rather than a file.
class PixelBudget {
public:
    explicit PixelBudget(std::int64_t pixels);
    ~PixelBudget();
    PixelBudget(const PixelBudget&) = delete;
    PixelBudget& operator=(const PixelBudget&) = delete;

private:
    std::int64_t m_previous;
};

} // namespace lumigraf
