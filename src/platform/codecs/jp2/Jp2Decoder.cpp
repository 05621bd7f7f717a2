/*
 * Runs OpenJPEG over a byte view in memory and returns the decoded image, or throws an error that
 * tells truncated data from damaged data. The library pulls its input through the read, skip and
 * seek callbacks, which share one Source, and reports problems to handlers that fill one Messages.
 * Both are consulted when a step fails. The size fields are checked before the library sees the
 * data, and its own reading of the header is compared with them before any pixels are decoded.
 */
#include "../../Error.h"
#include "../../Limits.h"
#include "Jp2Support.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace lumigraf::jp2 {

namespace {

struct Source {
    ByteView data;
    // Stays within 0..data.size() in each callback, so the subtractions for the bytes left cannot
    // wrap.
    std::size_t position = 0;
    bool exhausted = false; // the decoder asked for bytes past the end
};

OPJ_SIZE_T readSource(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* source = static_cast<Source*>(user);
    const std::size_t left = source->data.size() - source->position;
    if (left == 0) {
        // The flag alone is no failure; it is looked at once another step has failed, to choose
        // the message.
        source->exhausted = true;
        return static_cast<OPJ_SIZE_T>(-1);
    }
    // A request that reaches past the end gets the bytes that are left, and the next one gets -1.
    const std::size_t n = std::min<std::size_t>(count, left);
    std::memcpy(buffer, source->data.data() + source->position, n);
    source->position += n;
    return n;
}

OPJ_OFF_T skipSource(OPJ_OFF_T count, void* user) {
    auto* source = static_cast<Source*>(user);
    if (count < 0) {
        // A step back past the start is refused and leaves the position alone.
        if (static_cast<std::uint64_t>(-count) > source->position) {
            return -1;
        }
    } else if (static_cast<std::uint64_t>(count) > source->data.size() - source->position) {
        // A skip past the end parks the position there, so a later read also reports the end.
        source->position = source->data.size();
        source->exhausted = true;
        return -1;
    }
    source->position = static_cast<std::size_t>(static_cast<OPJ_OFF_T>(source->position) + count);
    return count;
}

OPJ_BOOL seekSource(OPJ_OFF_T offset, void* user) {
    auto* source = static_cast<Source*>(user);
    // An offset equal to the size is accepted: it is the end position, from which the next read
    // returns -1.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > source->data.size()) {
        return OPJ_FALSE;
    }
    source->position = static_cast<std::size_t>(offset);
    return OPJ_TRUE;
}

// OpenJPEG's ways of saying that data is missing at the end.
bool meansTruncation(const std::string& text) {
    // The search is case-sensitive, and "truncat" covers both "truncated" and "truncation".
    return text.find("too short") != std::string::npos ||
           text.find("truncat") != std::string::npos ||
           text.find("end of stream") != std::string::npos ||
           text.find("inconsistent with stream length") != std::string::npos;
}

// What OpenJPEG said while decoding; nothing of it reaches the console.
struct Messages {
    // Holds the first error that is not empty; later ones do not replace it.
    std::string error;
    bool truncated = false;
};

// Trailing dots, spaces and newlines go because fail puts the text in parentheses. A null message
// becomes an empty string.
std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

void onError(const char* message, void* user) {
    auto* messages = static_cast<Messages*>(user);
    if (messages->error.empty()) {
        messages->error = trimmed(message);
        messages->truncated = messages->truncated || meansTruncation(messages->error);
    }
}

// OpenJPEG decodes what it has of a cut codestream and only warns; those warnings
// are kept so that such a file fails instead.
void onWarning(const char* message, void* user) {
    if (meansTruncation(trimmed(message))) {
        static_cast<Messages*>(user)->truncated = true;
    }
}

// Installed so that information messages are dropped.
void onInfo(const char*, void*) {}

struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;

// The stream keeps a pointer to the source, which must outlive it; the null argument means the
// library does not free it.
StreamPtr openStream(Source& source) {
    StreamPtr stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream) {
        throw Error("not enough memory to read the JPEG 2000 picture");
    }
    opj_stream_set_user_data(stream.get(), &source, nullptr);
    // The callbacks do not reveal the total size, so it has to be stated here.
    opj_stream_set_user_data_length(stream.get(), source.data.size());
    opj_stream_set_read_function(stream.get(), readSource);
    opj_stream_set_skip_function(stream.get(), skipSource);
    opj_stream_set_seek_function(stream.get(), seekSource);
    return stream;
}

// Truncation takes precedence over the library's own text, which is shown for other damage if
// there is any.
[[noreturn]] void fail(const Messages& messages, const Source& source) {
    if (messages.truncated || source.exhausted) {
        throw Error("truncated JPEG 2000 data");
    }
    throw Error("damaged JPEG 2000 data" +
                (messages.error.empty() ? std::string() : " (" + messages.error + ")"));
}

} // namespace

// The order is fixed: size check, handlers, setup, header, comparison, decoding. The messages are
// declared before the codec and the source before the stream, so each outlives the object that
// points to it.
ImagePtr decodeImage(ByteView data, Container container) {
    // This must precede opj_read_header, which allocates according to the tile and component
    // counts in the file.
    const CodestreamSize size = readCodestreamSize(data, container);

    Messages messages;
    CodecPtr codec(
        opj_create_decompress(container == Container::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec) {
        throw Error("not enough memory to read the JPEG 2000 picture");
    }
    // The handlers go in before setup so that a failure there already has its text.
    opj_set_error_handler(codec.get(), onError, &messages);
    opj_set_warning_handler(codec.get(), onWarning, &messages);
    opj_set_info_handler(codec.get(), onInfo, &messages);

    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    Source source{data};
    if (!opj_setup_decoder(codec.get(), &parameters) ||
        // Strict mode makes a codestream that stops early an error rather than
        // a picture with its missing part left grey.
        !opj_decoder_set_strict_mode(codec.get(), OPJ_TRUE)) {
        fail(messages, source);
    }
    // One thread whatever OPJ_NUM_THREADS says; a library built without threads
    // refuses the call and decodes on this thread anyway.
    opj_codec_set_threads(codec.get(), 1);

    StreamPtr stream = openStream(source);
    opj_image_t* header = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &header);
    // Ownership is taken before the result is tested, so a header left by a failed read is freed
    // as well.
    ImagePtr image(header);
    if (!headerRead || !image) {
        fail(messages, source);
    }
    // The library's view of the header must be the one we checked.
    if (image->x1 <= image->x0 || image->y1 <= image->y0 || image->x1 - image->x0 != size.width ||
        image->y1 - image->y0 != size.height || image->numcomps != size.components) {
        throw Error("damaged JPEG 2000 data (inconsistent header)");
    }
    checkDimensions(image->x1 - image->x0, image->y1 - image->y0);

    // The truncation flag is tested last, after both calls have had the chance to raise a warning;
    // it rejects a picture even when both report success.
    if (!opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj_end_decompress(codec.get(), stream.get()) || messages.truncated) {
        fail(messages, source);
    }
    return image;
}

} // namespace lumigraf::jp2
