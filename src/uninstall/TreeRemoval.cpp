#include "TreeRemoval.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigraf::uninstall {

namespace {

// Whether the open file is the root of a mount: what the kernel says, or, where it
// says nothing, another device than the folder holding it.
bool mountRoot(int fd, dev_t folderDevice) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &info) == 0 &&
        (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    struct stat own {};
    return ::fstat(fd, &own) != 0 || own.st_dev != folderDevice;
}

} // namespace

bool removeTreeAt(int folder, const std::string& name, const std::string& shown,
                  std::vector<std::string>& leftMounts) {
    struct stat entry {};
    if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISDIR(entry.st_mode)) {
        return ::unlinkat(folder, name.c_str(), 0) == 0;
    }
    struct stat parent {};
    if (::fstat(folder, &parent) != 0) {
        return false;
    }
    const int fd =
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false; // swapped for a link or a file meanwhile: nothing is followed
    }
    if (mountRoot(fd, parent.st_dev)) {
        ::close(fd);
        leftMounts.push_back(shown);
        return false;
    }
    DIR* dir = ::fdopendir(fd); // owns fd from here on
    if (!dir) {
        ::close(fd);
        return false;
    }
    // Names are read first: deleting while reading may skip entries.
    std::vector<std::string> names;
    while (const dirent* item = ::readdir(dir)) {
        const std::string child = item->d_name;
        if (child != "." && child != "..") {
            names.push_back(child);
        }
    }
    for (const std::string& child : names) {
        removeTreeAt(::dirfd(dir), child, shown + "/" + child, leftMounts);
    }
    ::closedir(dir);
    // A folder swapped for a link after it was emptied is not a folder here: the
    // removal fails and the link stays.
    return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

} // namespace lumigraf::uninstall
