#pragma once
// CMSComm's port on a real Linux serial device (or the pseudo-terminal the
// simulator registers): COM n opens ComPortMap::DevicePath(n), raw mode, the
// baud rate, parity, data and stop bits of the settings text.
//
// The device is held for this program alone: the lock file that the system's
// serial tools and QSerialPort use, flock() and TIOCEXCL. Reception asks for
// low latency, so a USB adapter hands on each reply at once instead of after
// its latency timer. A refused open says why (PortOpenFailure).
#include "platform/SerialPort.h"

#include <QByteArray>
#include <functional>
#include <memory>

class QLockFile;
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

    // The lock file of a device node ("LCK.." and its name below /dev), in
    // the first lock folder this user may write; empty when there is none.
    static QString LockFilePath(const QString& deviceNode);

private:
    void Flush();
    void OnActivated();
    bool HungUp() const;

    int m_fd = -1;
    QByteArray m_unsent;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QLockFile> m_lock;
};
