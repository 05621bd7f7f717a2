#include "JpegSupport.h"

#include "../../LargeBlocks.h"

#include <cstdlib>
#include <cstring>
#include <jerror.h>
#include <memory>
#include <new>
#include <stdexcept>

namespace lumigraf::jpeg {

namespace {

ErrorManager& managerOf(j_common_ptr cinfo) {
    return *reinterpret_cast<ErrorManager*>(cinfo->err);
}

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    ErrorManager& manager = managerOf(cinfo);
    (*cinfo->err->format_message)(cinfo, manager.message);
    std::longjmp(manager.jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) {
        return; // trace messages
    }
    // At the end of the data libjpeg only warns and pads with an end marker, which
    // would hand back a picture whose lower part is grey.
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
        ErrorManager& manager = managerOf(cinfo);
        manager.truncated = true;
        (*cinfo->err->format_message)(cinfo, manager.message);
        std::longjmp(manager.jump, 1);
    }
    // Corrupt data libjpeg decodes around ("premature end of data segment", a bad
    // Huffman code): the picture is damaged, which its reader says.
    ErrorManager& manager = managerOf(cinfo);
    if (cinfo->err->num_warnings++ == 0) {
        (*cinfo->err->format_message)(cinfo, manager.warning);
    }
}

void outputMessage(j_common_ptr) {}

constexpr int kMaxScans = 500;
constexpr std::uint8_t kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};

double toDpi(int density, int unit) {
    switch (unit) {
    case 1:
        return density;
    case 2:
        return density * 2.54;
    default:
        return 0; // only an aspect ratio
    }
}

VectorDestination& destinationOf(j_compress_ptr cinfo) {
    return *reinterpret_cast<VectorDestination*>(cinfo->dest);
}

void initDestination(j_compress_ptr cinfo) {
    VectorDestination& dest = destinationOf(cinfo);
    if (dest.out->size() < 4096) {
        dest.out->resize(4096);
    }
    dest.pub.next_output_byte = dest.out->data();
    dest.pub.free_in_buffer = dest.out->size();
}

bool grow(Bytes& out) {
    try {
        out.resize(out.size() * 2);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    VectorDestination& dest = destinationOf(cinfo);
    const std::size_t used = dest.out->size();
    if (!grow(*dest.out)) {
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    }
    dest.pub.next_output_byte = dest.out->data() + used;
    dest.pub.free_in_buffer = dest.out->size() - used;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    VectorDestination& dest = destinationOf(cinfo);
    dest.out->resize(dest.out->size() - dest.pub.free_in_buffer);
}

} // namespace

void limitScans(j_common_ptr cinfo) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) {
        fail(cinfo, "too many progressive scans");
    }
}

void keepMetadataSegments(jpeg_decompress_struct& cinfo) {
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
}

void keptMetadata(jpeg_decompress_struct& cinfo, Picture& picture) {
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > sizeof kExifSignature &&
            std::memcmp(marker->data, kExifSignature, sizeof kExifSignature) == 0) {
            picture.exif.assign(marker->data + sizeof kExifSignature,
                                marker->data + marker->data_length);
            break;
        }
    }
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    if (jpeg_read_icc_profile(&cinfo, &icc, &iccLength)) {
        // No libjpeg call follows while the copy owns the memory.
        const std::unique_ptr<JOCTET, decltype(&std::free)> owner(icc, &std::free);
        picture.icc.assign(icc, icc + iccLength);
    }
    if (cinfo.saw_JFIF_marker) {
        picture.xResolution = toDpi(cinfo.X_density, cinfo.density_unit);
        picture.yResolution = toDpi(cinfo.Y_density, cinfo.density_unit);
    }
}

VectorDestination::VectorDestination(Bytes& target) : pub{}, out(&target) {
    pub.init_destination = initDestination;
    pub.empty_output_buffer = emptyOutputBuffer;
    pub.term_destination = termDestination;
}

void fail(j_common_ptr cinfo, const char* message) {
    ErrorManager& manager = managerOf(cinfo);
    std::snprintf(manager.message, sizeof manager.message, "%s", message);
    std::longjmp(manager.jump, 1);
}

jpeg_error_mgr* useErrorManager(ErrorManager& manager) {
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = errorExit;
    manager.pub.emit_message = emitMessage;
    manager.pub.output_message = outputMessage;
    manager.truncated = false;
    manager.message[0] = '\0';
    manager.warning[0] = '\0';
    return &manager.pub;
}

} // namespace lumigraf::jpeg

// libjpeg takes the memory of its large objects (a picture's blocks, its row
// buffers) from these two functions of its system-dependent memory manager, which
// a program may supply in place of the library's own (which call malloc and free).
// Ours hand out the bitmaps' memory: a picture's blocks then reuse the memory of the
// picture before, where fresh memory would fault in page by page for every picture.
extern "C" {
void* jpeg_get_large(j_common_ptr, std::size_t sizeofobject) {
    return lumigraf::takeLargeBlock(sizeofobject);
}
void jpeg_free_large(j_common_ptr, void* object, std::size_t) {
    lumigraf::giveLargeBlock(object);
}
}
