#pragma once
// CMSComm's port on a real Linux serial device (or the pseudo-terminal the
// simulator registers): COM n opens ComPortMap::DevicePath(n), raw mode, the
// baud rate, parity, data and stop bits of the settings text.
//
// The device is held for this program alone: the lock file that the system's
// serial tools and QSerialPort use, flock() and TIOCEXCL. A lock naming a
// running process, in any lock folder, leaves the port to that process. A
// device that is some session's terminal (a shell's pseudo-terminal that a
// stale COM link leads to) is not opened. Reception asks for low latency, so
// a USB adapter hands on each reply at once instead of after its latency
// timer. A refused open says why (PortOpenFailure).
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>

class QSocketNotifier;

class TermiosSerialBackend : public ISerialBackend {
public:
    TermiosSerialBackend();
    ~TermiosSerialBackend() override;

    void Open(int commPort, const SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return m_fd >= 0; }
    QByteArray ReadAvailable() override;
    void Write(const QByteArray& bytes) override;
    int OutputPending() override;
    void DiscardInput() override;
    void DiscardOutput() override;
    void WaitForInput(DWORD ms) override;

    // Opens a device path directly (tools that are given a device).
    void OpenDevice(const QString& path, const SerialSettings& settings);

    // System calls at which a test may make the device fail.
    enum class Step { Open, Lock, Read };
    // Called before each such call; a nonzero result is taken as the errno
    // the call failed with. An empty function restores the real calls.
    using FaultInjector = std::function<int(Step step)>;
    static void SetFaultInjector(FaultInjector injector);

    // The folders where serial tools keep their lock files ("LCK.." and the
    // device's name below /dev). The program's own lock goes in the first of
    // `own` it may write; a lock in any of the folders is honoured.
    struct LockFolders {
        QStringList own;
        QStringList others;
    };
    static LockFolders SystemLockFolders();
    // Tests use folders of their own; SystemLockFolders() restores.
    static void SetLockFolders(LockFolders folders);
    // The program's own lock file for a device node; empty when no folder
    // for it may be written.
    static QString LockFilePath(const QString& deviceNode);

    // Who owns a device node, for the advice when it may not be opened.
    struct NodeOwner {
        QString user;
        QString group;
        unsigned gid = 0;
        unsigned mode = 0;   // st_mode
    };
    // Fills owner for a node; false when it cannot be read. Tests stand in
    // for stat(); an empty function restores it.
    using OwnerLookup = std::function<bool(const QString& node, NodeOwner& owner)>;
    static void SetOwnerLookup(OwnerLookup lookup);

private:
    void Flush();
    void OnActivated();
    bool HungUp() const;

    int m_fd = -1;
    QByteArray m_unsent;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_lockPath;   // our lock file while the port is open; empty for none
};
