#include "engine/SimSerialBackend.h"

#include "platform/Clock.h"

#include <algorithm>

namespace sim {

void SimSerialBackend::Open(int commPort, const SerialSettings& settings)
{
    if (m_openFails)
        throw CCommException("the port does not exist");
    // What the driver sent while the port was closed is lost; what it still
    // sends from now on arrives, as on a real line.
    while (!m_chunks.empty() && IsDue(m_chunks.front()))
        m_chunks.pop_front();
    m_open = true;
    ++m_openCount;
    m_lastPort = commPort;
    m_lastSettings = settings;
}

void SimSerialBackend::Close()
{
    // The driver goes on sending what it was sending; a line that arrives
    // while the port is closed is lost (Open drops it).
    m_open = false;
    m_held.clear();
    m_outputPending = 0;
    m_drainLeft = 0;
}

bool SimSerialBackend::IsDue(const Chunk& c) const
{
    return static_cast<std::int32_t>(GetTickCount() - c.due) >= 0;
}

QByteArray SimSerialBackend::ReadAvailable()
{
    QByteArray out;
    if (!m_open)
        return out;
    while (!m_chunks.empty() && IsDue(m_chunks.front())) {
        out += m_chunks.front().bytes;
        m_chunks.pop_front();
    }
    return out;
}

void SimSerialBackend::Enqueue(const QByteArray& bytes, DWORD delay)
{
    if (bytes.isEmpty())
        return;
    // Chunks stay in the order they were sent even when delays differ.
    DWORD due = GetTickCount() + delay;
    if (!m_chunks.empty() && static_cast<std::int32_t>(m_chunks.back().due - due) > 0)
        due = m_chunks.back().due;
    m_chunks.push_back({due, bytes, false});
    Tick();
}

void SimSerialBackend::Write(const QByteArray& bytes)
{
    if (!m_open)
        throw CCommException("port closed");
    m_written += bytes;
    m_outputPending = static_cast<int>(bytes.size());
    m_drainLeft = m_drainPolls;
    // The driver answers once the command has left the port.
    for (SimEngine::TimedReply& r : m_engine.ReceiveTimed(bytes))
        m_held.push_back(std::move(r));
    if (m_drainLeft == 0)
        ReleaseHeld();
}

void SimSerialBackend::ReleaseHeld()
{
    const std::vector<SimEngine::TimedReply> replies = std::move(m_held);
    m_held.clear();
    for (const SimEngine::TimedReply& r : replies) {
        if (m_linePacing == 0) {
            Enqueue(r.bytes, m_replyDelay + r.delayMs);
            continue;
        }
        DWORD delay = m_replyDelay + r.delayMs;
        qsizetype from = 0;
        while (from < r.bytes.size()) {
            qsizetype lf = r.bytes.indexOf('\n', from);
            if (lf < 0)
                lf = r.bytes.size() - 1;
            Enqueue(r.bytes.mid(from, lf - from + 1), delay);
            delay += m_linePacing;
            from = lf + 1;
        }
    }
}

int SimSerialBackend::OutputPending()
{
    if (m_drainLeft > 0 && --m_drainLeft > 0)
        return m_outputPending;
    ReleaseHeld();
    m_outputPending = 0;
    return 0;
}

void SimSerialBackend::DiscardInput()
{
    while (!m_chunks.empty() && IsDue(m_chunks.front()))
        m_chunks.pop_front();
}

void SimSerialBackend::WaitForInput(DWORD ms)
{
    if (ms == 0 || (!m_chunks.empty() && IsDue(m_chunks.front())))
        return;
    DWORD wait = ms;
    if (!m_chunks.empty())
        wait = std::min<DWORD>(ms, m_chunks.front().due - GetTickCount());
    Sleep(wait);
    Tick();
}

void SimSerialBackend::Inject(const QByteArray& bytes, DWORD delayMs)
{
    Enqueue(bytes, delayMs);
}

void SimSerialBackend::InjectError(short event)
{
    if (onError)
        onError(event);
}

void SimSerialBackend::Tick()
{
    if (!m_open)
        return;
    bool fresh = false;
    for (Chunk& c : m_chunks) {
        if (!IsDue(c))
            break;
        if (!c.announced) {
            c.announced = true;
            fresh = true;
        }
    }
    if (fresh && onReadable)
        onReadable();
}

} // namespace sim
