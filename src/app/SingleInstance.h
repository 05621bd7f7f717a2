#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace lumigraf {

// Where the first running copy of a user listens for later starts: a local socket
// named after "Vexo Vudizivod" and the user id, in $XDG_RUNTIME_DIR when that is the
// user's own folder, else in the temporary folder.
std::string instanceSocketPath();

// The user id of the process at the other end of a local socket, or -1.
long peerUserId(int socketDescriptor);

// One copy of the program per user. A later start finds the first copy's socket,
// hands it the path it was started with and ends; the first copy emits
// pathReceived() and answers once the path has been handled, so the later start
// ends only after its picture is in the list.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(std::string socketPath = instanceSocketPath());
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Runs before the application object exists. True when a copy of this user is
    // running and has taken the path (made absolute): this process should end.
    // False when this is the first copy; listen() must follow.
    bool handOver(const std::optional<std::string>& path);

    // Needs the application object. Starts listening, replacing a socket a crashed
    // copy left behind. False when the name belongs to someone else: this copy then
    // runs without receiving later starts.
    bool listen();

    const std::string& socketPath() const { return m_socketPath; }

signals:
    void pathReceived(const QString& path);

private:
    void accept();
    void readFrom(QLocalSocket* client);

    std::string m_socketPath;
    // Held from the look for a running copy until listening, so that two copies
    // started together cannot both decide they are the first.
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace lumigraf
