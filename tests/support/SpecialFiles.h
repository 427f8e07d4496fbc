#pragma once
// Names that are no regular file, for tests of what the program opens and
// writes: a named pipe nobody has open, a bound local socket and a device.
// The device is a null device node of the test's own, never a link to the
// system's: code that replaced the name it was given would otherwise replace
// the system's /dev/null. Without the right to make device nodes there is
// none.
// HangGuard makes a test that would wait on one of them fail instead of hang.
#include "support/Watchdog.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstring>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

class SpecialFiles {
public:
    struct Entry {
        const char* kind;
        QString path;
    };

    // Made in folder, named name + ".pipe", ".sock" and ".dev" (a null
    // device) with the given extension after it (".rva": "x.pipe.rva").
    SpecialFiles(const QString& folder, const QString& name = QStringLiteral("x"), const QString& ext = QString())
    {
        const QString pipe = QDir(folder).filePath(name + QStringLiteral(".pipe") + ext);
        if (mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0)
            m_entries.push_back({"named pipe", pipe});
        const QString socketPath = QDir(folder).filePath(name + QStringLiteral(".sock") + ext);
        const QByteArray native = QFile::encodeName(socketPath);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_socket >= 0 && static_cast<size_t>(native.size()) < sizeof address.sun_path) {
            std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
            if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                m_entries.push_back({"socket", socketPath});
        }
        const QString device = QDir(folder).filePath(name + QStringLiteral(".dev") + ext);
        if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            m_entries.push_back({"device", device});
    }
    ~SpecialFiles()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;

    // The pipe and the socket, and the device where one may be made.
    bool Made() const { return m_entries.size() >= 2; }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    int m_socket = -1;
};

// Interrupts the thread that made it when it is still alive after the time
// limit: its system call that waits (an open() of a pipe with nobody at the
// other end) ends with EINTR, again and again until Finish, so the test goes
// on and fails on what Finish reports instead of hanging.
class HangGuard {
public:
    explicit HangGuard(std::chrono::milliseconds limit = std::chrono::seconds(10))
        : m_previous(Install()), m_watchdog(limit, std::chrono::milliseconds(50),
                                            [target = pthread_self()] { pthread_kill(target, SIGUSR2); })
    {
    }
    ~HangGuard()
    {
        Finish();
        sigaction(SIGUSR2, &m_previous, nullptr);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    // Stops the guard; true when it had to interrupt a wait.
    bool Finish() { return m_watchdog.Finish(); }

private:
    // A handler that does nothing, without SA_RESTART: the waiting call returns.
    static struct sigaction Install()
    {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        struct sigaction previous {};
        sigaction(SIGUSR2, &action, &previous);
        return previous;
    }

    struct sigaction m_previous;
    Watchdog m_watchdog;
};
