#pragma once
// A CMSCommDlg wired to an in-process driver simulator, with a virtual clock
// and scripted message boxes, for tests of anything that talks to a driver:
//
//     SimLink link(RvType::RP);
//     link.engine().SetParam(7, "1");
//     QString reply;
//     EXPECT_TRUE(link.dlg().Query("L9 7\r\n", reply));
//     EXPECT_EQ(link.Transcript(), QStringList({"L9 7\r\n"}));
//
// The port is open after construction (unless asked otherwise), on COM 1 with
// "9600,o,7,1". Replies are readable at once; SetReplyDelay gives them a
// delay in virtual milliseconds. Time passes only when the code sleeps or the
// test calls Advance.
#include "driver/MSCommDlg.h"
#include "driver/RvTypeCodes.h"
#include "engine/SimEngine.h"
#include "engine/SimSerialBackend.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <QStringList>
#include <cstdint>

class SimLink {
public:
    enum class Port { Open, Closed };

    explicit SimLink(std::int16_t type = RvType::RP, Port port = Port::Open);
    ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    CMSCommDlg& dlg() { return m_dlg; }
    sim::SimEngine& engine() { return m_engine; }
    sim::SimSerialBackend& backend() { return *m_backend; }
    VirtualClock& clock() { return m_clock; }
    ScriptedMessageBoxes& boxes() { return m_boxes; }

    // Commands the driver received, each with its line end.
    QStringList Transcript() const { return m_engine.Transcript(); }
    void ClearTranscript() { m_engine.ClearTranscript(); }
    // Ids of the message boxes shown so far.
    std::vector<int> BoxIds() const { return m_boxes.Ids(); }

    // Dispatches queued events (receive notifications, queued calls).
    void Pump();
    // Moves the virtual clock on and dispatches what fell due.
    void Advance(DWORD ms);
    // Milliseconds of virtual time slept since construction.
    DWORD Slept() const { return m_clock.TotalSlept(); }

private:
    VirtualClock m_clock;
    ScopedClock m_scopedClock;
    ScriptedMessageBoxes m_boxes;
    sim::SimEngine m_engine;
    CMSCommDlg m_dlg;
    sim::SimSerialBackend* m_backend = nullptr;
    int m_offlineBefore = 0;
};
