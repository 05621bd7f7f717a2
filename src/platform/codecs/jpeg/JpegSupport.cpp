#include "JpegSupport.h"

#include <cstring>
#include <jerror.h>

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
    ++cinfo->err->num_warnings;
}

void outputMessage(j_common_ptr) {}

} // namespace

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
    return &manager.pub;
}

} // namespace lumigraf::jpeg
