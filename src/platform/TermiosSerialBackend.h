#pragma once
// CMSComm's port on a real Linux serial device (or the pseudo-terminal the
// simulator registers): COM n opens ComPortMap::DevicePath(n), raw mode, the
// baud rate, parity, data and stop bits of the settings text.
#include "platform/SerialPort.h"

#include <QByteArray>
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

private:
    void Flush();
    void OnActivated();
    bool HungUp() const;

    int m_fd = -1;
    QByteArray m_unsent;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
