#include "Limits.h"

#include "Error.h"

#include <string>

namespace lumigraf {

void checkDimensions(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        throw Error("the picture has no pixels (" + std::to_string(width) + " x " +
                    std::to_string(height) + ")");
    }
    if (width > kMaxDimension || height > kMaxDimension || width * height > kMaxPixels) {
        throw Error("the picture is too large (" + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels)");
    }
}

} // namespace lumigraf
