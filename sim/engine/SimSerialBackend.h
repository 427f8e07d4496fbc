#pragma once
// The serial port of CMSComm connected to an in-process SimEngine. Replies
// become readable when the program's clock reaches their due time: at once by
// default, or after SetReplyDelay; a reply the engine gives later (a
// recording still being taken) that much later again. With a VirtualClock, call Tick() from a
// sleep hook (SimLink does) so the control hears about replies that fall due
// while the program sleeps.
#include "engine/SimEngine.h"
#include "platform/SerialPort.h"

#include <deque>
#include <vector>

namespace sim {

class SimSerialBackend : public ISerialBackend {
public:
    explicit SimSerialBackend(SimEngine& engine) : m_engine(engine) {}

    void Open(int commPort, const SerialSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    QByteArray ReadAvailable() override;
    void Write(const QByteArray& bytes) override;
    int OutputPending() override;
    void DiscardInput() override;
    void DiscardOutput() override { m_outputPending = 0; m_drainLeft = 0; ReleaseHeld(); }
    void WaitForInput(DWORD ms) override;

    // Milliseconds between a command's line end and its reply.
    void SetReplyDelay(DWORD ms) { m_replyDelay = ms; }
    // Each further line of a reply becomes readable this many milliseconds
    // after the one before (0: a reply arrives in one piece), as on a slow line.
    void SetLinePacing(DWORD ms) { m_linePacing = ms; }
    // After each write the output counts as pending for this many reads of
    // OutBufferCount, so the send pump dispatches events (default 0).
    void SetDrainPolls(int polls) { m_drainPolls = polls; }
    // Opening fails (a port that does not exist).
    void SetOpenFails(bool fails) { m_openFails = fails; }
    // Bytes the driver sends unasked, readable after delayMs.
    void Inject(const QByteArray& bytes, DWORD delayMs = 0);
    // A communication error event (above 1000).
    void InjectError(short event);
    // Announces replies that have fallen due (clock hook).
    void Tick();

    // Bytes the driver has sent (or will send) that the host has not read.
    bool HasUnreadOutput() const { return !m_chunks.empty() || !m_held.empty(); }

    int OpenCount() const { return m_openCount; }
    int LastPort() const { return m_lastPort; }
    SerialSettings LastSettings() const { return m_lastSettings; }
    // Bytes the host wrote, in order (also those the engine did not answer).
    const QByteArray& Written() const { return m_written; }

private:
    struct Chunk {
        DWORD due;
        QByteArray bytes;
        bool announced;
    };
    void Enqueue(const QByteArray& bytes, DWORD delay);
    bool IsDue(const Chunk& c) const;
    void ReleaseHeld();

    SimEngine& m_engine;
    bool m_open = false;
    bool m_openFails = false;
    int m_openCount = 0;
    int m_lastPort = 0;
    SerialSettings m_lastSettings;
    std::deque<Chunk> m_chunks;
    QByteArray m_written;
    std::vector<SimEngine::TimedReply> m_held;   // reply to a command still draining
    DWORD m_replyDelay = 0;
    DWORD m_linePacing = 0;
    int m_drainPolls = 0;
    int m_drainLeft = 0;
    int m_outputPending = 0;
};

} // namespace sim
