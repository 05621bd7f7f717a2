/*
 * Reads a regular file whole into memory through a raw descriptor. readRegularFile wraps
 * readRegularFileInto, which takes the descriptor and size from openRegularFile and from then on
 * has to close it. The size measured at opening sets both the limit check and the number of bytes
 * read.
 */
#include "FileRead.h"

#include "Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigraf {

int openRegularFile(const std::string& path, std::uint64_t& size) {
    // O_NONBLOCK lets a FIFO without a writer open at once; on a regular file it
    // changes nothing, so it can stay set.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        throw fileError(path, error == ENOENT
                                  ? "the file does not exist"
                                  : std::string("cannot open: ") + std::strerror(error));
    }
    struct stat info {};
    // Asking the descriptor, not the path, ensures the file checked is the one read later.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw fileError(path, std::string("cannot open: ") + std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw fileError(path,
                        S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file");
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

void readRegularFileInto(const std::string& path, Bytes& data, std::uint64_t maxSize,
                         std::string_view tooLarge) {
    std::uint64_t size = 0;
    const int fd = openRegularFile(path, size);
    if (size > maxSize) {
        ::close(fd);
        throw fileError(path, std::string(tooLarge));
    }
    try {
        data.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        throw fileError(path, "not enough memory to read the file");
    }
    std::size_t got = 0;
    // read() may deliver less than asked, so each round continues at got. Bytes appended after the
    // size was taken are ignored, and an empty file skips the loop.
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end of file before the measured size, as when the file was cut short meanwhile;
        // errno means something only for negative n.
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            throw fileError(path, n == 0 ? std::string("cannot read: the file is shorter than "
                                                       "expected")
                                         : std::string("cannot read: ") + std::strerror(error));
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

Bytes readRegularFile(const std::string& path, std::uint64_t maxSize, std::string_view tooLarge) {
    Bytes data;
    readRegularFileInto(path, data, maxSize, tooLarge);
    return data;
}

} // namespace lumigraf
