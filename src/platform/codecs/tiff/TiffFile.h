#pragma once

#include "../../Codec.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <tiffio.h>

namespace lumigraf::tiff {

// One libtiff handle over memory. libtiff reports problems through callbacks and
// return codes; this keeps the first error it reports for this handle only (the
// handler is per handle, so concurrent codecs do not mix their messages) and turns
// it into an Error where the caller checks a result.
class TiffFile {
public:
    // Opens the first directory of a TIFF held in data, which must outlive this.
    explicit TiffFile(ByteView data);
    // An empty TIFF in memory, to be written and then taken with finish().
    TiffFile();
    ~TiffFile();
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    TIFF* get() const { return m_tiff; }

    // Throws when ok is false or libtiff has reported an error: the Error reads
    // "context: libtiff's message", or just context when libtiff said nothing.
    void check(bool ok, const std::string& context) const;
    [[noreturn]] void fail(const std::string& context) const;

    // While decoding pixels, a warning from the JPEG decoder means damaged or cut
    // data that it would otherwise paper over with grey: count it as an error.
    void setDecoding(bool decoding) { m_decoding = decoding; }

    // Writes the directory, closes the handle and hands over the bytes.
    Bytes finish();

private:
    static int onError(TIFF*, void* self, const char* module, const char* fmt, va_list ap);
    static int onWarning(TIFF*, void* self, const char* module, const char* fmt, va_list ap);
    static tmsize_t readProc(thandle_t self, void* buffer, tmsize_t size);
    static tmsize_t writeProc(thandle_t self, void* buffer, tmsize_t size);
    static toff_t seekProc(thandle_t self, toff_t offset, int whence);
    static int closeProc(thandle_t self);
    static toff_t sizeProc(thandle_t self);
    static int mapProc(thandle_t self, void** base, toff_t* size);
    static void unmapProc(thandle_t self, void* base, toff_t size);

    void open(const char* mode);
    void record(const char* fmt, va_list ap);
    void keep(const std::string& error); // the first error only
    void close();

    // Reading: the caller's bytes. Writing: m_buffer, grown as libtiff writes.
    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    Bytes m_buffer;
    bool m_writing = false;

    std::string m_error;
    bool m_decoding = false;
    TIFF* m_tiff = nullptr;
};

} // namespace lumigraf::tiff
