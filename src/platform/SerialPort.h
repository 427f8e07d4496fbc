#pragma once
// Our stand-in for the MSComm serial-port control: the properties the link
// uses, over a replaceable backend (a termios device in the program, an
// in-process driver simulator in tests).
//
// Receive and error notifications (OnComm) are only ever delivered through
// the event loop (a queued call): never from inside a property read, so a
// caller that blocks in a read loop never sees OnComm run under it.
#include "platform/Types.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

// The control's event numbers (CommEvent).
namespace CommEvent {
constexpr short None = 0;
constexpr short Send = 1;
constexpr short Receive = 2;
// Communication errors are above 1000.
constexpr short Break = 1001;
constexpr short Frame = 1004;
constexpr short Overrun = 1006;
constexpr short RxOver = 1008;
constexpr short RxParity = 1009;
constexpr short TxFull = 1010;
constexpr short DeviceLost = 1011;
} // namespace CommEvent

// Why a port did not open, as far as the system told.
struct PortOpenFailure {
    enum Kind {
        None,         // it opened, or nothing is known
        Permission,   // the user may not open the device
        NoDevice,     // the device is not there (unplugged, simulator not running)
        Busy,         // another program holds the device
        StopBits,     // 1.5 stop bits, which a Linux port cannot set
        Terminal,     // the device is a session's terminal (a shell's), not a serial line
        System,       // any other refusal; systemText says which
    };
    Kind kind = None;
    QString device;       // the device node (or the missing name the COM number leads to)
    QString owner;        // Permission: the user and group that own the device, and its
    QString group;        //   permission bits
    int mode = 0;
    bool groupMayUse = false;   // Permission: joining the group gives access (it may
                                //   read and write, and is not the system's group 0)
    QString holder;       // Busy: the program holding the device's lock; Terminal: the
    qint64 holderPid = 0; //   session's leader; each when known
    QString systemText;   // System: the system's error text
};

// Thrown by the property accessors when the port cannot do what was asked.
class CCommException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    CCommException(const std::string& what, PortOpenFailure failure)
        : std::runtime_error(what), m_failure(std::move(failure)) {}
    const PortOpenFailure& Failure() const { return m_failure; }

private:
    PortOpenFailure m_failure;
};

// Thrown when an open device went away (unplugged, hung up).
class CDeviceLostException : public CCommException {
public:
    using CCommException::CCommException;
};

// Port parameters parsed from a settings text such as "9600,o,7,1".
struct SerialSettings {
    int baud = 9600;
    char parity = 'o';     // n o e m s
    int dataBits = 7;
    QString stopBits = QStringLiteral("1");   // "1", "1.5" or "2"

    // Parses "baud,parity,data,stop"; false for anything else.
    static bool Parse(const QString& text, SerialSettings& out);
    // Bits on the wire per character: start, data, parity, stop.
    double BitsPerCharacter() const;
};

// One open port. Implementations: TermiosSerialBackend (platform) and the
// simulator adapter (sim/engine).
class ISerialBackend {
public:
    virtual ~ISerialBackend() = default;
    // Opens the port of the COM number; throws CCommException on failure.
    virtual void Open(int commPort, const SerialSettings& settings) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Everything received so far, without waiting; throws on a device error.
    virtual QByteArray ReadAvailable() = 0;
    // Queues bytes for sending; throws on a device error.
    virtual void Write(const QByteArray& bytes) = 0;
    // Characters not yet handed to the line.
    virtual int OutputPending() = 0;
    virtual void DiscardInput() = 0;
    virtual void DiscardOutput() = 0;
    // Blocks up to ms (on the program's clock) or until input is readable.
    virtual void WaitForInput(DWORD ms) = 0;

    // Set by CMSComm: called (from any code path) when new input may be
    // readable, and with an error event number above 1000.
    std::function<void()> onReadable;
    std::function<void(short)> onError;
};

class CMSComm : public QObject {
    Q_OBJECT
public:
    explicit CMSComm(QObject* parent = nullptr);
    ~CMSComm() override;

    // Replaces the backend (closing the current port). Without one, the
    // control uses a termios device.
    void SetBackend(std::unique_ptr<ISerialBackend> backend);
    ISerialBackend* Backend() const { return m_backend.get(); }

    void SetCommPort(short port);
    short GetCommPort() const { return m_commPort; }
    void SetSettings(const QString& settings);
    QString GetSettings() const { return m_settings; }
    // Opening uses CommPort and Settings; throws CCommException on failure.
    void SetPortOpen(BOOL open);
    BOOL GetPortOpen() const;
    // Why the last attempt to open did not succeed (kind None after a success).
    const PortOpenFailure& LastOpenFailure() const { return m_openFailure; }
    // Text received since the last read; reading empties the buffer.
    QString GetInput();
    void SetOutput(const QString& text);
    void SetInBufferCount(short count);
    short GetInBufferCount();
    void SetOutBufferCount(short count);
    short GetOutBufferCount();
    short GetCommEvent() const { return m_commEvent; }

    // Waits (on the program's clock) until input is readable or ms pass.
    void WaitForInput(DWORD ms);

signals:
    // The control's OnComm event; CommEvent tells which.
    void OnComm();

private:
    void EnsureBackend();
    void Pull();
    void NoteReadable();
    void PostEvent(short event);

    std::unique_ptr<ISerialBackend> m_backend;
    short m_commPort = 1;
    QString m_settings = QStringLiteral("9600,o,7,1");
    QByteArray m_input;
    short m_commEvent = CommEvent::None;
    bool m_receivePosted = false;
    // Counts the opens, so an event queued for a port since closed is dropped.
    quint64 m_openSerial = 0;
    PortOpenFailure m_openFailure;
};
