#include "AtomicFile.h"

#include "Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    explicit TempFile(std::string pattern) : m_path(std::move(pattern)) {
        std::vector<char> name(m_path.begin(), m_path.end());
        name.push_back('\0');
        m_fd = ::mkstemp(name.data());
        m_path.assign(name.data());
    }
    ~TempFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_kept) {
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
    bool m_kept = false;
};

} // namespace

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    TempFile temp((folder / ("." + target.filename().string() + ".XXXXXX")).string());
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
    if (::stat(path.c_str(), &existing) == 0) {
        ::fchmod(temp.fd(), existing.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(temp.fd(), 0666 & ~mask);
    }
    if (::fsync(temp.fd()) != 0 || temp.close() != 0) {
        throw fileError(path, "cannot write: " + systemMessage(errno));
    }
    if (::rename(temp.path().c_str(), path.c_str()) != 0) {
        throw fileError(path, "cannot write: " + systemMessage(errno));
    }
    temp.keep();
}

} // namespace lumigraf
