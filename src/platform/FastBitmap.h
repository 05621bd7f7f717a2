#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumigraf {

// The 24-bit pixel type of all rendering: top-down rows of blue, green, red bytes,
// each row padded to a multiple of four bytes as device-independent bitmaps are.
class FastBitmap {
public:
    // Decoders that fill every byte themselves skip the black fill.
    struct Uninitialized {};

    FastBitmap() = default;
    FastBitmap(int width, int height); // black
    FastBitmap(int width, int height, Uninitialized);

    FastBitmap(const FastBitmap& other);
    FastBitmap& operator=(const FastBitmap& other);
    FastBitmap(FastBitmap&& other) noexcept;
    FastBitmap& operator=(FastBitmap&& other) noexcept;
    ~FastBitmap() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    std::size_t stride() const { return m_stride; }
    // Bytes that follow the last pixel of each row.
    int rowPadding() const { return static_cast<int>(m_stride) - 3 * m_width; }
    std::size_t byteSize() const { return m_stride * static_cast<std::size_t>(m_height); }

    std::uint8_t* row(int y) { return m_bits.get() + m_stride * static_cast<std::size_t>(y); }
    const std::uint8_t* row(int y) const {
        return m_bits.get() + m_stride * static_cast<std::size_t>(y);
    }
    std::uint8_t* bits() { return m_bits.get(); }
    const std::uint8_t* bits() const { return m_bits.get(); }

    void fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red);

    // Copies the whole bitmap onto dst with its top-left corner at (x, y), clipped.
    void drawTo(FastBitmap& dst, int x, int y) const;
    // Copies the width x height rectangle at (srcX, srcY) to (x, y) of dst, clipped.
    void drawPartTo(FastBitmap& dst, int x, int y, int width, int height, int srcX, int srcY) const;
    // Bilinear resample that fills dst whatever its size.
    void resampleTo(FastBitmap& dst) const;
    // Copies placed at (i * (w + spacing), j * (h + spacing)); gaps keep dst's content.
    void tileTo(FastBitmap& dst, int spacing) const;

    bool operator==(const FastBitmap& other) const;

private:
    void allocate(int width, int height);

    struct Free {
        void operator()(std::uint8_t* bits) const;
    };

    int m_width = 0;
    int m_height = 0;
    std::size_t m_stride = 0;
    std::unique_ptr<std::uint8_t[], Free> m_bits;
};

} // namespace lumigraf
