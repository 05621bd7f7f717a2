/*
 * Keeps one copy of the program running per user by means of a local socket. A later start calls
 * handOver, which connects to the running copy, sends it the picture's path and waits for a reply
 * byte. If nobody answers, handOver returns false and listen makes this process the copy that
 * later starts will find. A lock file taken in handOver stays held until listen is done, so two
 * simultaneous starts do not both become the first. Both ends check that the other belongs to the
 * same user.
 */
#include "SingleInstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace lumigraf {

namespace {

constexpr const char* InstanceName = "Vexo Vudizivod";
// A path is sent as 4 bytes of length (big-endian) and the path's bytes.
constexpr std::size_t MaxPathBytes = 65536;
constexpr char Handled = 1;
// How long a later start waits for the first copy to take its path.
constexpr int AnswerTimeoutMs = 15000;
constexpr int LockTimeoutMs = 5000;

// Refuses an unset variable, a relative path, anything but a folder and a folder of another user.
// stat follows links, so the target of a link is what counts.
bool ownedFolder(const char* path) {
    struct stat info {};
    return path && path[0] == '/' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// Closes the descriptor on every way out of handOver. A negative one stands for no connection and
// is left alone.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// send may take only part of the data: if 60 of 100 bytes go out, the loop continues with the
// remaining 40. MSG_NOSIGNAL turns a closed peer into an error result, where SIGPIPE would end the
// process.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A socket of this user at path with a copy of the program listening, or -1.
int connectToRunningCopy(const std::string& path) {
    sockaddr_un address{};
    // Equal length is refused too, because the terminating zero needs a place in sun_path.
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // In a shared temporary folder another user could be listening under this name, so the owner
    // of the other end is checked before any path is sent.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        peerUserId(fd) != static_cast<long>(::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Clears the way for listening at path: a socket of this user that nobody answered
// on is a crashed copy's and goes; anything else there stays, and false says so.
bool clearStaleSocket(const std::string& path) {
    struct stat info {};
    // lstat looks at the entry itself, so a link is not taken for the socket it points to. A name
    // that does not exist is already clear.
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()) {
        return false;
    }
    return ::unlink(path.c_str()) == 0;
}

} // namespace

// The user id in the name keeps users apart when they share the temporary folder. The runtime
// folder is preferred; if it fails the check or makes the path too long for a socket address, the
// temporary folder is used, and /tmp if that cannot be determined.
std::string instanceSocketPath() {
    const std::string name = std::string(InstanceName) + "-" + std::to_string(::geteuid());
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (ownedFolder(runtime)) {
        std::string path = std::string(runtime) + "/" + name;
        if (path.size() < sizeof(sockaddr_un::sun_path)) {
            return path;
        }
    }
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return ((error ? std::filesystem::path("/tmp") : temp) / name).string();
}

// Asks the kernel for the effective user id of the other end, so the peer cannot state it itself.
// Callers treat the -1 of a failure as a foreign user.
long peerUserId(int socketDescriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return -1;
    }
    return static_cast<long>(credentials.uid);
}

SingleInstance::SingleInstance(std::string socketPath) : m_socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    if (m_server) {
        m_server->close(); // also removes the socket file
    }
}

// True means that a running copy was reached, with or without a path to send. After false the lock
// is still held, and listen has to follow to release it.
bool SingleInstance::handOver(const std::optional<std::string>& path) {
    m_lock = std::make_unique<QLockFile>(QFile::decodeName(m_socketPath.c_str()) + ".lock");
    // A lock another user holds in a shared folder must not keep us from starting.
    m_lock->tryLock(LockTimeoutMs);

    const Descriptor copy(connectToRunningCopy(m_socketPath));
    if (copy.get() < 0) {
        return false;
    }
    if (path) {
        std::error_code error;
        // The running copy may have another current folder, so a relative path is resolved here:
        // ../b.jpg in /home/a becomes /home/b.jpg. Links are not resolved.
        std::string absolute = std::filesystem::absolute(*path, error).lexically_normal().string();
        if (error) {
            absolute = *path;
        }
        if (absolute.size() <= MaxPathBytes) {
            const std::uint32_t size = static_cast<std::uint32_t>(absolute.size());
            // Highest byte first: a path of 300 bytes is announced as 0, 0, 1, 44.
            const std::array<char, 4> length{char(size >> 24), char(size >> 16), char(size >> 8),
                                             char(size)};
            if (writeAll(copy.get(), length.data(), length.size()) &&
                writeAll(copy.get(), absolute.data(), absolute.size())) {
                pollfd answer{copy.get(), POLLIN, 0};
                char reply = 0;
                // The content of the reply does not matter. A closed connection ends the wait as
                // well, and after the timeout this start gives up waiting.
                if (::poll(&answer, 1, AnswerTimeoutMs) == 1) {
                    [[maybe_unused]] const ssize_t got = ::recv(copy.get(), &reply, 1, 0);
                }
            }
        }
    }
    m_lock.reset();
    return true;
}

bool SingleInstance::listen() {
    // handOver found nobody answering, so a socket there is left from a crash. The
    // server itself would replace whatever the name holds.
    if (!clearStaleSocket(m_socketPath)) {
        m_lock.reset();
        return false;
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    const bool listening = m_server->listen(QFile::decodeName(m_socketPath.c_str()));
    // Released only once the server is listening, so a start that was waiting for the lock now
    // finds a copy to connect to.
    m_lock.reset();
    return listening;
}

void SingleInstance::accept() {
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        if (peerUserId(static_cast<int>(client->socketDescriptor())) !=
            static_cast<long>(::geteuid())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readFrom(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and no further signal would
        // announce them.
        readFrom(client);
    }
}

// Runs again whenever more data arrives and returns until the whole message is there. The length
// is only peeked at, so the next call finds it still in place.
void SingleInstance::readFrom(QLocalSocket* client) {
    if (client->bytesAvailable() < 4) {
        return;
    }
    const QByteArray head = client->peek(4);
    // The casts through an unsigned byte stop values from 128 up from being sign-extended where
    // char is signed.
    const std::uint32_t size = (std::uint32_t(std::uint8_t(head[0])) << 24) |
                               (std::uint32_t(std::uint8_t(head[1])) << 16) |
                               (std::uint32_t(std::uint8_t(head[2])) << 8) |
                               std::uint32_t(std::uint8_t(head[3]));
    // Checked before waiting for the rest, so a huge announced length is not collected in memory.
    if (size > MaxPathBytes) {
        client->abort();
        return;
    }
    if (client->bytesAvailable() < 4 + qint64(size)) {
        return;
    }
    client->read(4);
    const QByteArray path = client->read(size);
    // Whatever the handler does, the later start must not wait for nothing.
    struct Answer {
        QLocalSocket* client;
        ~Answer() {
            client->write(&Handled, 1);
            client->flush();
            client->disconnectFromServer();
        }
    } answer{client};
    // Handlers connected directly finish before the answer leaves scope and its destructor sends
    // the reply.
    emit pathReceived(QFile::decodeName(path));
}

} // namespace lumigraf
