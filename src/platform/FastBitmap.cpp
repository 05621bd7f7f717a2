#include "FastBitmap.h"

#include "LargeBlocks.h"
#include "Limits.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace lumigraf {

namespace {

std::size_t strideFor(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
}

// Clips a copy of a width x height block from (srcX, srcY) to (x, y) against both
// bitmaps; returns false when nothing remains.
bool clipCopy(int srcW, int srcH, int dstW, int dstH, int& x, int& y, int& width, int& height,
              int& srcX, int& srcY) {
    if (srcX < 0) {
        width += srcX;
        x -= srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        height += srcY;
        y -= srcY;
        srcY = 0;
    }
    if (x < 0) {
        width += x;
        srcX -= x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        srcY -= y;
        y = 0;
    }
    width = std::min({width, srcW - srcX, dstW - x});
    height = std::min({height, srcH - srcY, dstH - y});
    return width > 0 && height > 0;
}

// Source position and weight of each destination column (or row) for a bilinear
// resample that maps pixel centres onto pixel centres.
struct Tap {
    int i0;
    int i1;
    int w1; // weight of i1 in 1/256, the weight of i0 is 256 - w1
};

std::vector<Tap> bilinearTaps(int srcSize, int dstSize) {
    std::vector<Tap> taps(static_cast<std::size_t>(dstSize));
    const double scale = static_cast<double>(srcSize) / dstSize;
    for (int d = 0; d < dstSize; ++d) {
        double s = (d + 0.5) * scale - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(srcSize - 1));
        const int i0 = static_cast<int>(s);
        const int i1 = std::min(i0 + 1, srcSize - 1);
        const int w1 = static_cast<int>((s - i0) * 256.0 + 0.5);
        taps[static_cast<std::size_t>(d)] = {i0, i1, std::min(w1, 256)};
    }
    return taps;
}

// The first write to every fresh 4 KB page costs a page fault, which for a
// photograph-sized bitmap takes longer than decoding into it. Big bitmaps are
// aligned to 2 MB and offered to the kernel as huge pages.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Big blocks freed lately are kept mapped for the next bitmap of about their size:
// a batch run's pictures are mostly of one size, memory already touched is written
// many times faster than fresh pages, and unmapping a block stalls every thread of
// the process. A few blocks at most, so the cache never holds more than a couple of
// pictures' worth that nobody uses.
constexpr std::size_t kCachedBlocks = 6;
constexpr std::size_t kCachedBytes = std::size_t(384) << 20;

// Constant-initialised, so it stays readable while statics are destroyed.
std::atomic<bool> g_cacheAlive{false};

class BlockCache {
public:
    BlockCache() { g_cacheAlive = true; }
    ~BlockCache() {
        g_cacheAlive = false;
        for (const Block& block : m_blocks) {
            std::free(block.bits);
        }
    }
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;

    // A kept block of at least `bytes` and not much more, or null.
    void* take(std::size_t bytes) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            if (it->capacity >= bytes && it->capacity - bytes <= bytes / 4) {
                void* bits = it->bits;
                m_bytes -= it->capacity;
                m_blocks.erase(it);
                return bits;
            }
        }
        return nullptr;
    }
    bool keep(void* bits, std::size_t capacity) {
        std::lock_guard lock(m_mutex);
        if (m_blocks.size() >= kCachedBlocks || m_bytes + capacity > kCachedBytes) {
            return false;
        }
        m_blocks.push_back({bits, capacity});
        m_bytes += capacity;
        return true;
    }

private:
    struct Block {
        void* bits;
        std::size_t capacity;
    };
    std::mutex m_mutex;
    std::vector<Block> m_blocks;
    std::size_t m_bytes = 0;
};

BlockCache& blockCache() {
    static BlockCache cache;
    return cache;
}

std::uint8_t* allocateBits(std::size_t bytes) {
    if (bytes >= kHugePage) {
        const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        if (void* kept = blockCache().take(rounded)) {
            return static_cast<std::uint8_t*>(kept);
        }
        void* bits = std::aligned_alloc(kHugePage, rounded);
        if (!bits) {
            throw std::bad_alloc();
        }
        ::madvise(bits, rounded, MADV_HUGEPAGE);
        return static_cast<std::uint8_t*>(bits);
    }
    void* bits = std::malloc(bytes == 0 ? 1 : bytes);
    if (!bits) {
        throw std::bad_alloc();
    }
    return static_cast<std::uint8_t*>(bits);
}

} // namespace

void* takeLargeBlock(std::size_t bytes) noexcept {
    try {
        return allocateBits(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void giveLargeBlock(void* block) noexcept {
    if (!block) {
        return;
    }
    const std::size_t capacity = ::malloc_usable_size(block);
    if (capacity >= kHugePage && g_cacheAlive && blockCache().keep(block, capacity)) {
        return;
    }
    std::free(block);
}

void FastBitmap::Free::operator()(std::uint8_t* bits) const {
    giveLargeBlock(bits);
}

FastBitmap::FastBitmap(int width, int height) {
    allocate(width, height);
    std::memset(m_bits.get(), 0, byteSize());
}

FastBitmap::FastBitmap(int width, int height, Uninitialized) {
    allocate(width, height);
    // The padding bytes are never written by decoders; keep them defined.
    if (rowPadding() != 0) {
        for (int y = 0; y < m_height; ++y) {
            std::memset(row(y) + 3 * m_width, 0, static_cast<std::size_t>(rowPadding()));
        }
    }
}

void FastBitmap::allocate(int width, int height) {
    checkDimensions(width, height);
    m_width = width;
    m_height = height;
    m_stride = strideFor(width);
    m_bits.reset(allocateBits(byteSize()));
}

FastBitmap::FastBitmap(const FastBitmap& other) {
    if (!other.empty()) {
        allocate(other.m_width, other.m_height);
        std::memcpy(m_bits.get(), other.m_bits.get(), byteSize());
    }
}

FastBitmap& FastBitmap::operator=(const FastBitmap& other) {
    if (this == &other) {
        return *this;
    }
    if (m_bits && m_width == other.m_width && m_height == other.m_height) {
        // Memory already touched is many times faster to write than fresh pages.
        std::memcpy(m_bits.get(), other.m_bits.get(), byteSize());
        return *this;
    }
    FastBitmap copy(other);
    *this = std::move(copy);
    return *this;
}

FastBitmap::FastBitmap(FastBitmap&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_stride(other.m_stride),
      m_bits(std::move(other.m_bits)) {
    other.m_width = other.m_height = 0;
    other.m_stride = 0;
}

FastBitmap& FastBitmap::operator=(FastBitmap&& other) noexcept {
    m_width = other.m_width;
    m_height = other.m_height;
    m_stride = other.m_stride;
    m_bits = std::move(other.m_bits);
    other.m_width = other.m_height = 0;
    other.m_stride = 0;
    return *this;
}

void FastBitmap::fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* p = row(y);
        for (int x = 0; x < m_width; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

void FastBitmap::drawTo(FastBitmap& dst, int x, int y) const {
    drawPartTo(dst, x, y, m_width, m_height, 0, 0);
}

void FastBitmap::drawPartTo(FastBitmap& dst, int x, int y, int width, int height, int srcX,
                            int srcY) const {
    if (!clipCopy(m_width, m_height, dst.m_width, dst.m_height, x, y, width, height, srcX, srcY)) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    for (int r = 0; r < height; ++r) {
        std::memmove(dst.row(y + r) + 3 * x, row(srcY + r) + 3 * srcX, bytes);
    }
}

void FastBitmap::resampleTo(FastBitmap& dst) const {
    if (empty() || dst.empty()) {
        return;
    }
    const std::vector<Tap> cols = bilinearTaps(m_width, dst.m_width);
    const std::vector<Tap> rows = bilinearTaps(m_height, dst.m_height);
    for (int dy = 0; dy < dst.m_height; ++dy) {
        const Tap& ty = rows[static_cast<std::size_t>(dy)];
        const std::uint8_t* r0 = row(ty.i0);
        const std::uint8_t* r1 = row(ty.i1);
        std::uint8_t* out = dst.row(dy);
        for (const Tap& tx : cols) {
            const std::uint8_t* a = r0 + 3 * tx.i0;
            const std::uint8_t* b = r0 + 3 * tx.i1;
            const std::uint8_t* c = r1 + 3 * tx.i0;
            const std::uint8_t* d = r1 + 3 * tx.i1;
            for (int k = 0; k < 3; ++k) {
                const int top = a[k] * (256 - tx.w1) + b[k] * tx.w1;
                const int bottom = c[k] * (256 - tx.w1) + d[k] * tx.w1;
                const int v = top * (256 - ty.w1) + bottom * ty.w1;
                out[k] = static_cast<std::uint8_t>((v + 32768) >> 16);
            }
            out += 3;
        }
    }
}

void FastBitmap::tileTo(FastBitmap& dst, int spacing) const {
    if (empty()) {
        return;
    }
    const int stepX = m_width + spacing;
    const int stepY = m_height + spacing;
    if (stepX <= 0 || stepY <= 0) {
        return;
    }
    for (int ty = 0; ty < dst.m_height; ty += stepY) {
        for (int tx = 0; tx < dst.m_width; tx += stepX) {
            drawTo(dst, tx, ty);
        }
    }
}

bool FastBitmap::operator==(const FastBitmap& other) const {
    if (m_width != other.m_width || m_height != other.m_height) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(m_width) * 3;
    for (int y = 0; y < m_height; ++y) {
        if (std::memcmp(row(y), other.row(y), bytes) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace lumigraf
