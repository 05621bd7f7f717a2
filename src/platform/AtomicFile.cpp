#include "AtomicFile.h"

#include "Error.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigraf {

namespace {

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

// Removes the temporary file unless the write reached the rename.
class TempFile {
public:
    // Opened with mode 0666 so that the umask gives a new file the usual
    // permissions (mkstemp would make it private to its owner).
    explicit TempFile(const std::string& prefix) {
        static std::atomic<unsigned> counter{0};
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, ".%08x%04x", random(), counter++ & 0xFFFF);
            m_path = prefix + suffix;
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            m_created = m_fd >= 0;
            if (m_fd >= 0 || errno != EEXIST) {
                return;
            }
        }
    }
    ~TempFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (m_created && !m_kept) {
            ::unlink(m_path.c_str());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    int close() {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }
    void keep() { m_kept = true; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_created = false;
    bool m_kept = false;
};

} // namespace

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    TempFile temp((folder / ("." + target.filename().string())).string());
    if (temp.fd() < 0) {
        throw fileError(path, "cannot write: " + systemMessage(errno));
    }

    const std::uint8_t* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(temp.fd(), p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw fileError(path, "cannot write: " + systemMessage(errno));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }

    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0;
    if (replacing) {
        ::fchmod(temp.fd(), existing.st_mode & 07777);
    }
    // Only a replaced file needs the new data on disk before the rename: after a
    // crash the old picture must still be there or the new one complete. A new
    // file has nothing to lose, and a flush per picture slows a batch down.
    if ((replacing && ::fsync(temp.fd()) != 0) || temp.close() != 0) {
        throw fileError(path, "cannot write: " + systemMessage(errno));
    }
    if (::rename(temp.path().c_str(), path.c_str()) != 0) {
        throw fileError(path, "cannot write: " + systemMessage(errno));
    }
    temp.keep();
}

} // namespace lumigraf
