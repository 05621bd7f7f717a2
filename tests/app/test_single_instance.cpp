/*
 * Checks how a second start of the program finds the first through a Unix socket, hands over its
 * path and ends. A copy first calls handOver; false means that nobody answered, and it then calls
 * listen to become the first copy. Later starts run on another thread or as a real process, while
 * the test's own thread runs the event loop in which the first copy answers. Each test uses its
 * own temporary folder, so sockets never meet.
 */
#include "app/SingleInstance.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lumigraf;
using lumigraf::test::TempDir;

namespace {

// A later start, run on its own thread: its hand-over waits for the first copy's
// answer, which the first copy gives from this thread's event loop.
std::future<bool> laterStart(const std::string& socket, std::optional<std::string> path) {
    // The async policy is required: a deferred call would not start until get, and the polling in
    // answered would never see it ready. The arguments are captured by value because the thread
    // outlives this function's parameters.
    return std::async(std::launch::async, [socket, path] {
        SingleInstance later(socket);
        return later.handOver(path);
    });
}

// What a crashed copy leaves behind: a socket file nobody listens on.
void leaveStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array; snprintf keeps the copy within it and ends it with a zero.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // Binding creates the file. Closing the descriptor without removing the file leaves a name
    // that refuses connections.
    QVERIFY(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
}

// Longer than a later start's own limits (the lock and the answer), so a start that
// hangs fails here with what was awaited rather than stopping the test run.
constexpr int WaitLimitMs = 30000;

// Runs the event loop until the later start has answered, at most WaitLimitMs; false
// (with what was awaited in the log) when it did not answer or answered false.
bool answered(std::future<bool>& future, const char* what) {
    QDeadlineTimer deadline(WaitLimitMs);
    // The zero wait only polls. Blocking on the future would stop this thread's event loop, and
    // the first copy could then never give the answer being waited for.
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (deadline.hasExpired()) {
            qWarning("no answer from %s after %d ms", what, WaitLimitMs);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A future gives its result only once, so answered can be called once for each start.
    return future.get();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void theSocketIsNamedAfterTheProgramAndTheUser() {
        const TempDir runtime;
        // The variable belongs to the whole process, so it is unset at the end of the test.
        qputenv("XDG_RUNTIME_DIR", runtime.path().c_str());
        QCOMPARE(
            QString::fromStdString(instanceSocketPath()),
            QString::fromStdString(runtime.file("Vexo Vudizivod-" + std::to_string(::geteuid()))));
        // A relative folder must not be used as it stands: the path still ends in the same name,
        // but it has to be absolute.
        qputenv("XDG_RUNTIME_DIR", "relative");
        QVERIFY(QString::fromStdString(instanceSocketPath())
                    .endsWith("/Vexo Vudizivod-" + QString::number(::geteuid())));
        QVERIFY(QString::fromStdString(instanceSocketPath()).startsWith('/'));
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void aLaterStartHandsItsPathToTheFirst() {
        const TempDir folder;
        const std::string socket = folder.file("instance");
        SingleInstance first(socket);
        // With no other copy running the hand-over fails, which is what tells this copy to listen.
        QVERIFY(!first.handOver(std::nullopt));
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::pathReceived);

        auto withoutPath = laterStart(socket, std::nullopt);
        // A start without a path is answered too but announces nothing, which is why the count
        // below is 1 after two starts.
        QVERIFY(answered(withoutPath, "a later start without a path"));
        auto withPath = laterStart(socket, "pictures/../pictures/beach.jpg");
        QVERIFY(answered(withPath, "a later start with a relative path"));
        // The hand-over returned only after the first copy took the path.
        QCOMPARE(received.count(), 1);
        // The relative path arrives absolute and tidied: the detour through pictures/.. is gone.
        // The file does not have to exist.
        const QString expected = QDir::cleanPath(QDir::currentPath() + "/pictures/beach.jpg");
        QCOMPARE(received.at(0).at(0).toString(), expected);

        // Spaces and letters outside ASCII must come through unchanged.
        auto absolute = laterStart(socket, "/photos/Été 2008/ä b.jpg");
        QVERIFY(answered(absolute, "a later start with an absolute path"));
        QCOMPARE(received.count(), 2);
        QCOMPARE(received.at(1).at(0).toString(), QString("/photos/Été 2008/ä b.jpg"));
    }

    void aStaleSocketDoesNotStopTheNextStart() {
        const TempDir folder;
        const std::string socket = folder.file("instance");
        leaveStaleSocket(socket);
        SingleInstance first(socket);
        // Nobody accepts on the stale socket, so the hand-over fails as if there were no file, and
        // listen must then succeed under the same name.
        QVERIFY(!first.handOver(std::string("/a.jpg")));
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::pathReceived);
        auto later = laterStart(socket, "/b.jpg");
        QVERIFY(answered(later, "a later start after a stale socket"));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QString("/b.jpg"));
    }

    void theSocketGoesWithTheFirstCopy() {
        const TempDir folder;
        const std::string socket = folder.file("instance");
        {
            // Leaving this block destroys the first copy, and its socket file must go with it.
            SingleInstance first(socket);
            QVERIFY(!first.handOver(std::nullopt));
            QVERIFY(first.listen());
        }
        QVERIFY(!QFileInfo::exists(QString::fromStdString(socket)));
        SingleInstance next(socket);
        QVERIFY(!next.handOver(std::string("/c.jpg")));
    }

    void aNameHeldByAnotherFileIsNotTakenOver() {
        const TempDir folder;
        const std::string socket = folder.file("instance");
        // An ordinary file holds the name this time. Unlike a stale socket it must survive: listen
        // fails and the file stays.
        lumigraf::test::writeBytes(socket, {});
        SingleInstance first(socket);
        QVERIFY(!first.handOver(std::nullopt));
        QVERIFY(!first.listen());
        QVERIFY(QFileInfo(QString::fromStdString(socket)).isFile());
    }

    void theProgramsSecondStartEndsWithoutAWindow() {
        const TempDir runtime;
        ::chmod(runtime.path().c_str(), 0700);
        // The variable is set only while the first copy is constructed, which is when it settles
        // its socket path. The second start gets the same folder through its own environment
        // below.
        qputenv("XDG_RUNTIME_DIR", runtime.path().c_str());
        SingleInstance first;
        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(!first.handOver(std::nullopt));
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::pathReceived);

        // Returns the program's exit code, or -1 if it did not start, -2 if it crashed and -3 if
        // it ran out of time, so each failure shows up as a different number.
        const auto start = [&](const QStringList& arguments) {
            QProcess later;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path()));
            // A start that made its application object would fail on this platform.
            environment.insert("QT_QPA_PLATFORM", "no-such-platform");
            later.setProcessEnvironment(environment);
            // The relative path given below is resolved against this folder, so holiday/sea.png
            // must arrive as a path inside it.
            later.setWorkingDirectory(QString::fromStdString(runtime.path()));
            later.start(LUMIGRAF_PROGRAM, arguments);
            if (!later.waitForStarted()) {
                qWarning("the second start did not start: %s", qPrintable(later.errorString()));
                return -1;
            }
            QDeadlineTimer deadline(WaitLimitMs);
            // The loop takes turns between the two sides: events let the first copy answer, and
            // the short wait lets QProcess notice the end. A single long wait would keep the first
            // copy from answering.
            while (later.state() != QProcess::NotRunning) {
                if (deadline.hasExpired()) {
                    qWarning("the second start %s did not end after %d ms",
                             qPrintable(arguments.join(' ')), WaitLimitMs);
                    later.kill();
                    // The killed process is given a moment to end before its QProcess object is
                    // destroyed.
                    later.waitForFinished(1000);
                    return -3;
                }
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                later.waitForFinished(20);
            }
            return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -2;
        };
        QCOMPARE(start({}), 0);
        QCOMPARE(received.count(), 0);
        QCOMPARE(start({"holiday/sea.png"}), 0);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(),
                 QString::fromStdString(runtime.file("holiday/sea.png")));
    }
};

// A core application is enough: the tests need an event loop but open no window.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_single_instance.moc"
