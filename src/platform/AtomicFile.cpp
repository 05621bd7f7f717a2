#include "AtomicFile.h"

#include "Error.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace lumigraf {

namespace {

// A temporary file older than this is no longer being written by anyone.
constexpr time_t kStaleSeconds = 60;
constexpr const char* kTempPrefix = ".lumigraf-";
constexpr const char* kTempSuffix = ".tmp";
constexpr std::size_t kTempHexDigits = 16;
// Set on every named temporary file this program makes. A name alone proves nothing:
// only a file that carries the mark was made here and may be removed when stale.
constexpr const char* kTempMark = "user.lumigraf.temporary";
constexpr char kTempMarkValue = '1';

std::string systemMessage(int error) {
    switch (error) {
    case ENOSPC:
        return "the disk is full";
    case EACCES:
    case EPERM:
    case EROFS:
        return "the folder is not writable";
    case ENOENT:
        return "the folder does not exist";
    default:
        return std::strerror(error);
    }
}

Error writeError(const std::string& target, int error) {
    return fileError(target, "cannot write: " + systemMessage(error));
}

std::string folderOf(const std::string& target) {
    const std::filesystem::path path(target);
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

bool isHex(const std::string& text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) {
        return false;
    }
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// A short name of fixed length, so that a target whose own name is as long as the
// file system allows still gets a temporary file beside it.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    char name[64];
    std::snprintf(name, sizeof name, "%s%012llx%04x%s", kTempPrefix,
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull),
                  counter++ & 0xFFFFu, kTempSuffix);
    return name;
}

// The named temporary files being written, for removeTemporariesNow. Fixed slots,
// because a signal handler may neither allocate nor lock.
struct Slot {
    std::atomic<bool> used{false};
    std::atomic<bool> filled{false};
    char path[PATH_MAX] = {};
};
std::array<Slot, 64> g_slots;

int registerTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        bool expected = false;
        if (g_slots[i].used.compare_exchange_strong(expected, true)) {
            std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
            g_slots[i].filled.store(true);
            return static_cast<int>(i);
        }
    }
    return -1; // the file is still removed by the next write into its folder
}

void unregisterTemporary(int slot) {
    if (slot >= 0) {
        g_slots[static_cast<std::size_t>(slot)].filled.store(false);
        g_slots[static_cast<std::size_t>(slot)].used.store(false);
    }
}

// Leftovers of writes killed earlier are removed the first time this process writes
// into their folder.
void removeStaleTemporaries(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        std::lock_guard lock(mutex);
        if (!cleaned.insert(folder).second) {
            return;
        }
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name)) {
            continue;
        }
        struct stat info {};
        if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            now - info.st_mtime <= kStaleSeconds) {
            continue;
        }
        char mark = 0;
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (::lgetxattr(path.c_str(), kTempMark, &mark, 1) == 1 && mark == kTempMarkValue) {
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

// Gives an unnamed file the name `path`; fails with EEXIST when the name is taken.
int linkUnnamed(int fd, const std::string& path) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno == ENOENT || errno == ENOTDIR) { // no /proc: the direct way needs privileges
        return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    }
    return -1;
}

} // namespace

bool isTemporaryName(const std::string& name) {
    const std::size_t prefix = std::strlen(kTempPrefix);
    const std::size_t suffix = std::strlen(kTempSuffix);
    return name.size() == prefix + kTempHexDigits + suffix && name.rfind(kTempPrefix, 0) == 0 &&
           name.compare(name.size() - suffix, suffix, kTempSuffix) == 0 &&
           isHex(name, prefix, kTempHexDigits);
}

void removeTemporariesNow() noexcept {
    for (Slot& slot : g_slots) {
        if (slot.filled.load()) {
            ::unlink(slot.path);
        }
    }
}

PendingFile::PendingFile(std::string target) : m_target(std::move(target)) {
    const std::string folder = folderOf(m_target);
    removeStaleTemporaries(folder);
    // Opened with mode 0666 so that the umask gives a new file the usual permissions.
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        return;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        throw writeError(m_target, errno);
    }
    // This file system has no unnamed files.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_tempPath = (std::filesystem::path(folder) / temporaryName()).string();
        m_fd = ::open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            // Without the mark (a file system without extended attributes) a file
            // left by a killed write stays: it is never taken for someone else's.
            ::fsetxattr(m_fd, kTempMark, &kTempMarkValue, 1, 0);
            m_slot = registerTemporary(m_tempPath);
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    const int error = errno;
    m_tempPath.clear();
    throw writeError(m_target, error);
}

PendingFile::~PendingFile() {
    discard();
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_tempPath(std::move(other.m_tempPath)),
      m_fd(other.m_fd), m_slot(other.m_slot) {
    other.m_tempPath.clear();
    other.m_fd = -1;
    other.m_slot = -1;
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_target = std::move(other.m_target);
        m_tempPath = std::move(other.m_tempPath);
        m_fd = other.m_fd;
        m_slot = other.m_slot;
        other.m_tempPath.clear();
        other.m_fd = -1;
        other.m_slot = -1;
    }
    return *this;
}

void PendingFile::discard() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    unregisterTemporary(m_slot);
    m_slot = -1;
}

void PendingFile::write(std::span<const std::uint8_t> data) {
    if (m_fd < 0) {
        throw fileError(m_target, "cannot write: the file was already closed");
    }
    const std::uint8_t* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw writeError(m_target, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void PendingFile::commit() {
    if (m_fd < 0) {
        throw fileError(m_target, "cannot write: the file was already closed");
    }
    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const bool replacing = ::stat(m_target.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) {
        throw fileError(m_target, "cannot write: a folder of that name exists");
    }
    if (replacing) {
        ::fchmod(m_fd, existing.st_mode & 07777);
    }
    // Only a replaced file needs the new data on disk before the rename: after a
    // crash the old picture must still be there or the new one complete. A new
    // file has nothing to lose, and a flush per picture slows a batch down.
    if (replacing && ::fsync(m_fd) != 0) {
        throw writeError(m_target, errno);
    }
    if (m_tempPath.empty()) {
        // A new file gets its name at once; a name that exists is replaced through a
        // temporary name, since a link never replaces anything.
        if (!replacing && linkUnnamed(m_fd, m_target) == 0) {
            discard();
            return;
        }
        if (!replacing && errno != EEXIST) {
            throw writeError(m_target, errno);
        }
        const std::string folder = folderOf(m_target);
        for (int attempt = 0; attempt < 100 && m_tempPath.empty(); ++attempt) {
            const std::string path = (std::filesystem::path(folder) / temporaryName()).string();
            if (linkUnnamed(m_fd, path) == 0) {
                m_tempPath = path;
                m_slot = registerTemporary(m_tempPath);
            } else if (errno != EEXIST) {
                throw writeError(m_target, errno);
            }
        }
        if (m_tempPath.empty()) {
            throw writeError(m_target, EEXIST);
        }
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        throw writeError(m_target, errno);
    }
    m_fd = -1;
    if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        throw writeError(m_target, errno);
    }
    m_tempPath.clear();
    unregisterTemporary(m_slot);
    m_slot = -1;
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data) {
    PendingFile file(path);
    file.write(data);
    file.commit();
}

} // namespace lumigraf
