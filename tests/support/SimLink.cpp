/*
 * Builds the test link around a virtual clock. A sleep hook ticks the simulated backend whenever
 * the code sleeps, and the dialog's comm object owns that backend. The offline flag is forced off
 * while the link lives and put back when it is destroyed.
 */
#include "support/SimLink.h"

#include "driver/OfflineState.h"

#include <QCoreApplication>
#include <memory>

SimLink::SimLink(std::int16_t type, Port port)
    : m_scopedClock(&m_clock), m_engine(type)
{
    m_offlineBefore = TheOfflineState().IsOffline();
    m_engine.SetClock(&m_clock);
    auto backend = std::make_unique<sim::SimSerialBackend>(m_engine);
    // Keep a raw pointer before ownership moves to the comm object; the sleep hook and backend()
    // go through it.
    m_backend = backend.get();
    m_dlg.Comm().SetBackend(std::move(backend));
    m_clock.AddSleepHook([this](DWORD) { m_backend->Tick(); });
    m_dlg.Connect(1);
    if (port == Port::Open)
        m_dlg.Reset();
    TheOfflineState().SetOffline(0);
}

SimLink::~SimLink()
{
    // The hook captures this, so it must go before the members it uses.
    m_clock.ClearSleepHooks();
    // Drop queued notifications addressed to the link before it goes.
    QCoreApplication::removePostedEvents(&m_dlg.Comm());
    TheOfflineState().SetOffline(m_offlineBefore);
}

void SimLink::Pump()
{
    // Events posted by handlers are dispatched too.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SimLink::Advance(DWORD ms)
{
    m_clock.Advance(ms);
    Pump();
}
