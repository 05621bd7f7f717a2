#include "ImageIO.h"

#include "AtomicFile.h"
#include "Error.h"
#include "FileRead.h"
#include "Limits.h"
#include "codecs/jpeg/JpegSupport.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigraf {

std::string extensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        // A bare extension such as "png" names itself.
        if (slash == std::string_view::npos && dot == std::string_view::npos) {
            std::string ext(path);
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return ext;
        }
        return {};
    }
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

Bytes readFileBytes(const std::string& path) {
    return readRegularFile(path);
}

namespace {

// The extension decides when the data agrees with it; otherwise the content does
// (a PNG named .jpg still loads). Formats without a signature go by extension.
const Codec& chooseCodec(ByteView data, std::string_view name) {
    if (data.empty()) {
        throw Error("the file is empty");
    }
    const Codec* codec = codecForExtension(extensionOf(name));
    if (!codec || !codec->matches(data)) {
        if (const Codec* byContent = codecForContent(data)) {
            codec = byContent;
        }
    }
    if (!codec) {
        throw Error("not a picture format this program can read");
    }
    return *codec;
}

} // namespace

Picture decodePicture(ByteView data, std::string_view name) {
    const Codec* codec = &chooseCodec(data, name);
    const DataPixelBudget budget(data.size());
    Picture picture = codec->read(data);
    if (picture.format.empty()) {
        picture.format = codec->name;
    }
    return picture;
}

Picture loadPicture(const std::string& path) {
    const Bytes data = readFileBytes(path);
    try {
        return decodePicture(data, path);
    } catch (const Error& e) {
        throw fileError(path, e.what());
    } catch (const std::bad_alloc&) {
        throw fileError(path, "not enough memory to load the picture");
    }
}

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, CloseFile>;

// Whether the open file is a JPEG by the rules of decodePicture, judged on its first
// bytes; leaves the file at its start. size receives the file's size.
bool isJpegFile(std::FILE* file, const std::string& path, std::size_t& size) {
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        return false;
    }
    size = static_cast<std::size_t>(info.st_size);
    Bytes head(std::min<std::size_t>(size, 64 * 1024));
    if (std::fread(head.data(), 1, head.size(), file) != head.size() ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    try {
        return std::string_view(chooseCodec(head, path).name) == "JPEG";
    } catch (const Error&) {
        return false;
    }
}

} // namespace

ReducedPicture loadReducedPicture(const std::string& path, int boxWidth, int boxHeight) {
    ReducedPicture result;
    // A JPEG is streamed from the file: filling a buffer of the whole file first (and
    // faulting its pages in) would cost about as much as the reduced decode itself.
    std::uint64_t fileSize = 0;
    const int fd = openRegularFile(path, fileSize);
    const FilePointer file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
    } else {
        // Larger reads than libjpeg's 4 KB: fewer system calls for the same bytes.
        std::setvbuf(file.get(), nullptr, _IOFBF, 64 * 1024);
    }
    std::size_t size = 0;
    if (file && isJpegFile(file.get(), path, size)) {
        try {
            const DataPixelBudget budget(size);
            result.picture = jpeg::readJpegReduced(file.get(), boxWidth, boxHeight,
                                                   result.fullWidth, result.fullHeight);
            return result;
        } catch (const Error& e) {
            throw fileError(path, e.what());
        } catch (const std::bad_alloc&) {
            throw fileError(path, "not enough memory to load the picture");
        }
    }
    result.picture = loadPicture(path);
    result.fullWidth = result.picture.width();
    result.fullHeight = result.picture.height();
    return result;
}

Bytes encodePicture(const Picture& picture, std::string_view name, const WriteOptions& options) {
    const std::string ext = extensionOf(name);
    const Codec* codec = codecForExtension(ext);
    if (!codec || !codec->writes()) {
        throw Error("no writer for the extension \"." + ext + "\"");
    }
    Bytes out;
    codec->write(picture, options, out);
    return out;
}

void savePicture(const Picture& picture, const std::string& path, const WriteOptions& options) {
    Bytes data;
    try {
        data = encodePicture(picture, path, options);
    } catch (const Error& e) {
        throw fileError(path, e.what());
    } catch (const std::bad_alloc&) {
        throw fileError(path, "not enough memory to write the picture");
    }
    writeFileAtomically(path, data);
}

} // namespace lumigraf
