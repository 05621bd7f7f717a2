#include "TiffFile.h"

#include "../../Error.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

namespace lumigraf::tiff {

namespace {

// No single libtiff allocation may exceed this: a lying header cannot make the
// library reserve more than a picture of the largest accepted size would need.
constexpr tmsize_t kMaxLibraryAllocation = tmsize_t(1) << 30;

// A few libtiff paths still report through the process-wide handlers (errors met
// before a handle exists, older codec code). Those handlers print to stderr by
// default; the per-handle handlers below carry everything we act on.
void silenceGlobalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

TiffFile& self(thandle_t handle) {
    return *static_cast<TiffFile*>(handle);
}

} // namespace

TiffFile::TiffFile(ByteView data) : m_data(data.data()), m_size(data.size()) {
    open("r");
}

TiffFile::TiffFile() : m_writing(true) {
    open("w");
}

TiffFile::~TiffFile() {
    close();
}

void TiffFile::open(const char* mode) {
    silenceGlobalHandlers();
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options) {
        throw Error("out of memory opening TIFF data");
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, this);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxLibraryAllocation);
    m_tiff = TIFFClientOpenExt("memory", mode, this, readProc, writeProc, seekProc, closeProc,
                               sizeProc, mapProc, unmapProc, options.get());
    if (!m_tiff) {
        fail(m_writing ? "cannot create TIFF data" : "not a readable TIFF file");
    }
    if (!m_error.empty()) {
        // A constructor that throws gets no destructor call.
        const std::string error = m_error;
        close();
        throw Error("damaged TIFF data: " + error);
    }
}

void TiffFile::close() {
    if (m_tiff) {
        TIFFClose(m_tiff);
        m_tiff = nullptr;
    }
}

void TiffFile::check(bool ok, const std::string& context) const {
    if (!ok || !m_error.empty()) {
        fail(context);
    }
}

void TiffFile::fail(const std::string& context) const {
    throw Error(m_error.empty() ? context : context + ": " + m_error);
}

Bytes TiffFile::finish() {
    check(TIFFWriteDirectory(m_tiff) == 1, "cannot write TIFF data");
    close();
    check(true, "cannot write TIFF data");
    return std::move(m_buffer);
}

void TiffFile::record(const char* fmt, va_list ap) {
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    keep(text[0] ? text : "unknown libtiff error");
}

void TiffFile::keep(const std::string& error) {
    if (m_error.empty()) {
        m_error = error;
    }
}

int TiffFile::onError(TIFF*, void* handle, const char*, const char* fmt, va_list ap) {
    self(handle).record(fmt, ap);
    return 1; // handled: keep libtiff from calling the global handler
}

int TiffFile::onWarning(TIFF*, void* handle, const char* module, const char* fmt, va_list ap) {
    TiffFile& file = self(handle);
    const std::string_view format(fmt);
    if (format.starts_with("IO error")) {
        // "IO error during reading of <tag>; tag ignored": the tag's data lies past
        // the end; reading on would give a picture without it.
        file.keep("the data ends inside the directory");
    } else if (format.starts_with("Bogus")) {
        // "Bogus StripByteCounts field, ignoring and calculating from imagelength":
        // libtiff would read as many bytes as the rows need, past what the file
        // says its strip holds, and decode whatever follows as pixels.
        file.keep("the strip sizes do not match the picture");
    } else if (file.m_decoding && module && std::strcmp(module, "JPEGLib") == 0) {
        file.record(fmt, ap);
    }
    return 1;
}

tmsize_t TiffFile::readProc(thandle_t handle, void* buffer, tmsize_t size) {
    TiffFile& file = self(handle);
    const std::uint8_t* data = file.m_writing ? file.m_buffer.data() : file.m_data;
    const std::uint64_t total = file.m_writing ? file.m_buffer.size() : file.m_size;
    if (size <= 0 || file.m_position >= total) {
        return 0;
    }
    const std::uint64_t count =
        std::min<std::uint64_t>(std::uint64_t(size), total - file.m_position);
    std::memcpy(buffer, data + file.m_position, count);
    file.m_position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t TiffFile::writeProc(thandle_t handle, void* buffer, tmsize_t size) {
    TiffFile& file = self(handle);
    if (!file.m_writing || size < 0) {
        return -1;
    }
    const std::uint64_t end = file.m_position + std::uint64_t(size);
    if (end > std::uint64_t(kMaxLibraryAllocation) * 4) {
        return -1;
    }
    try {
        if (end > file.m_buffer.size()) {
            file.m_buffer.resize(end);
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(file.m_buffer.data() + file.m_position, buffer, std::size_t(size));
    file.m_position = end;
    return size;
}

toff_t TiffFile::seekProc(thandle_t handle, toff_t offset, int whence) {
    TiffFile& file = self(handle);
    const std::uint64_t total = file.m_writing ? file.m_buffer.size() : file.m_size;
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) {
        base = file.m_position;
    } else if (whence == SEEK_END) {
        base = total;
    }
    // libtiff passes negative relative offsets as wrapped unsigned values, so the
    // unsigned sum is the intended position; refuse anything that wrapped past zero.
    const std::uint64_t target = base + offset;
    if (whence != SEEK_SET && std::int64_t(offset) < 0 && target > base) {
        return toff_t(-1);
    }
    file.m_position = target;
    return target;
}

int TiffFile::closeProc(thandle_t) {
    return 0;
}

toff_t TiffFile::sizeProc(thandle_t handle) {
    TiffFile& file = self(handle);
    return file.m_writing ? file.m_buffer.size() : file.m_size;
}

int TiffFile::mapProc(thandle_t handle, void** base, toff_t* size) {
    TiffFile& file = self(handle);
    if (file.m_writing) {
        return 0;
    }
    // libtiff never writes through a mapping of a file opened for reading.
    *base = const_cast<std::uint8_t*>(file.m_data);
    *size = file.m_size;
    return 1;
}

void TiffFile::unmapProc(thandle_t, void*, toff_t) {}

} // namespace lumigraf::tiff
