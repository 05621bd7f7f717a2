#include "FolderScan.h"

#include "platform/Error.h"
#include "platform/PictureFolder.h"

namespace lumigraf::imagelist {

std::vector<std::string> folderFiles(const std::string& folder) {
    try {
        return folderFileNames(folder);
    } catch (const Error&) {
        return {}; // adding from a folder that cannot be read adds nothing
    }
}

} // namespace lumigraf::imagelist
