/*
 * Implements the serial-port control over an ISerialBackend. Property setters validate their input
 * and throw CCommException. Opening parses the settings text and hands it to the backend, and
 * received bytes collect in m_input until GetInput takes them. Input is pulled from the backend
 * when a property reads it or when the backend's onReadable fires, and each pull that brings bytes
 * queues a Receive event. PostEvent delivers events only through a queued call, keeps at most one
 * Receive pending, and drops an event whose open count no longer matches, so a reopened port never
 * sees the old port's events.
 */
#include "platform/SerialPort.h"

#include "platform/TermiosSerialBackend.h"

#include <QMetaObject>

// Fields are trimmed and the parity letter lowercased, so " 9600, E ,8, 2" parses as 9600, 'e', 8,
// "2"; out is written only once all four fields pass.
bool SerialSettings::Parse(const QString& text, SerialSettings& out)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    const QString parity = parts[1].trimmed().toLower();
    // Parity must be one letter among n, o, e, m and s; the size check keeps a substring such as
    // "no" from passing the contains test.
    if (parity.size() != 1 || !QStringLiteral("noems").contains(parity))
        return false;
    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8)
        return false;
    const QString stop = parts[3].trimmed();
    if (stop != u"1" && stop != u"1.5" && stop != u"2")
        return false;
    out.baud = baud;
    out.parity = parity[0].toLatin1();
    out.dataBits = data;
    out.stopBits = stop;
    return true;
}

// Counts the start bit, the data bits, one parity bit unless parity is 'n', and the stop bits:
// "9600,o,7,1" gives 1+7+1+1 = 10, and "n,8,1.5" gives 10.5.
double SerialSettings::BitsPerCharacter() const
{
    return 1.0 + dataBits + (parity == 'n' ? 0.0 : 1.0) + stopBits.toDouble();
}

CMSComm::CMSComm(QObject* parent) : QObject(parent) {}

CMSComm::~CMSComm()
{
    if (m_backend && m_backend->IsOpen())
        m_backend->Close();
}

// The old port is closed before it is dropped and its buffered input is discarded; the new
// backend, owned by this control, has its callbacks wired to this control.
void CMSComm::SetBackend(std::unique_ptr<ISerialBackend> backend)
{
    if (m_backend && m_backend->IsOpen())
        m_backend->Close();
    m_backend = std::move(backend);
    m_input.clear();
    if (m_backend) {
        m_backend->onReadable = [this] { NoteReadable(); };
        m_backend->onError = [this](short event) { PostEvent(event); };
    }
}

void CMSComm::EnsureBackend()
{
    // A termios backend is created only on first use, so a test can install its own backend before
    // any property touches the port.
    if (!m_backend)
        SetBackend(std::make_unique<TermiosSerialBackend>());
}

void CMSComm::SetCommPort(short port)
{
    if (GetPortOpen())
        throw CCommException("the port is open");
    if (port < 1)
        throw CCommException("invalid port number");
    m_commPort = port;
}

// Validates by parsing but keeps the caller's original text, which SetPortOpen parses again when
// opening.
void CMSComm::SetSettings(const QString& settings)
{
    SerialSettings parsed;
    if (!SerialSettings::Parse(settings, parsed))
        throw CCommException("invalid settings text");
    m_settings = settings;
}

void CMSComm::SetPortOpen(BOOL open)
{
    EnsureBackend();
    // Closing a port that is already closed is not an error; buffered input is dropped either way.
    if (!open) {
        if (m_backend->IsOpen())
            m_backend->Close();
        m_input.clear();
        return;
    }
    if (m_backend->IsOpen())
        throw CCommException("the port is already open");
    // Reset first, so LastOpenFailure reports None after a success and only this attempt's cause
    // after a failure.
    m_openFailure = PortOpenFailure();
    SerialSettings parsed;
    if (!SerialSettings::Parse(m_settings, parsed))
        throw CCommException("invalid settings text");
    // A Linux serial port has no 1.5 stop bits; the port stays closed.
    if (parsed.stopBits == u"1.5") {
        m_openFailure.kind = PortOpenFailure::StopBits;
        throw CCommException("1.5 stop bits are not supported", m_openFailure);
    }
    m_input.clear();
    try {
        m_backend->Open(m_commPort, parsed);
    } catch (const CCommException& e) {
        m_openFailure = e.Failure();
        throw;
    }
    // Bumping the open count makes PostEvent drop any event that was queued for the previous open.
    ++m_openSerial;
}

BOOL CMSComm::GetPortOpen() const
{
    return m_backend && m_backend->IsOpen() ? TRUE : FALSE;
}

// Moves whatever the backend holds into m_input. ReadAvailable may throw on a device error, and
// callers other than NoteReadable pass that exception on.
void CMSComm::Pull()
{
    if (!m_backend || !m_backend->IsOpen())
        return;
    const QByteArray fresh = m_backend->ReadAvailable();
    if (fresh.isEmpty())
        return;
    m_input += fresh;
    // The control reports every arrival through the event loop, also when
    // a reader has already taken the characters.
    PostEvent(CommEvent::Receive);
}

QString CMSComm::GetInput()
{
    if (!GetPortOpen())
        throw CCommException("the port is closed");
    Pull();
    // Latin-1 maps each byte to one character, so bytes pass through unchanged, as they do in
    // SetOutput.
    const QString text = QString::fromLatin1(m_input);
    m_input.clear();
    return text;
}

void CMSComm::SetOutput(const QString& text)
{
    if (!GetPortOpen())
        throw CCommException("the port is closed");
    m_backend->Write(text.toLatin1());
}

void CMSComm::SetInBufferCount(short count)
{
    if (!GetPortOpen())
        throw CCommException("the port is closed");
    if (count != 0)
        throw CCommException("only 0 may be set");
    m_input.clear();
    m_backend->DiscardInput();
}

short CMSComm::GetInBufferCount()
{
    if (!GetPortOpen())
        throw CCommException("the port is closed");
    Pull();
    // The byte count is clamped to 32767 so that it fits the short.
    return static_cast<short>(std::min<qsizetype>(m_input.size(), 32767));
}

void CMSComm::SetOutBufferCount(short count)
{
    if (!GetPortOpen())
        throw CCommException("the port is closed");
    if (count != 0)
        throw CCommException("only 0 may be set");
    m_backend->DiscardOutput();
}

short CMSComm::GetOutBufferCount()
{
    if (!GetPortOpen())
        throw CCommException("the port is closed");
    return static_cast<short>(std::min(m_backend->OutputPending(), 32767));
}

void CMSComm::WaitForInput(DWORD ms)
{
    // Input that is already buffered counts as readable, so no wait happens then.
    if (!GetPortOpen() || !m_input.isEmpty())
        return;
    m_backend->WaitForInput(ms);
}

void CMSComm::NoteReadable()
{
    // Runs from the backend's callback, where an exception would reach no caller; a read failure
    // becomes a DeviceLost event instead.
    try {
        Pull();
    } catch (const CCommException&) {
        PostEvent(CommEvent::DeviceLost);
    }
}

void CMSComm::PostEvent(short event)
{
    // At most one Receive is queued at a time; arrivals before it runs are folded into it, since
    // GetInput returns everything buffered.
    if (event == CommEvent::Receive) {
        if (m_receivePosted)
            return;
        m_receivePosted = true;
    }
    // The open count is captured when the event is posted and compared when the queued call runs.
    QMetaObject::invokeMethod(this, [this, event, serial = m_openSerial] {
        // The flag is cleared even when the event is then dropped as stale, so a later Receive can
        // still be queued.
        if (event == CommEvent::Receive)
            m_receivePosted = false;
        // The port it was meant for has been closed and opened again.
        if (serial != m_openSerial)
            return;
        m_commEvent = event;
        emit OnComm();
    }, Qt::QueuedConnection);
}
