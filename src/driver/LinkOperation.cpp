#include "driver/LinkOperation.h"

#include "driver/LinkMark.h"
#include "driver/MSCommDlg.h"
#include "platform/StringTable.h"
#include "platform/WindowStack.h"

#include <QWidget>

namespace {
// "an operation on the driver", for an operation that does not say what it is.
constexpr UINT kDriverOperation = 62456;
// How to end one: with its Stop or by leaving its page; by leaving its page;
// by waiting.
constexpr UINT kEndWithStop = 62460;
constexpr UINT kEndByLeaving = 62461;
constexpr UINT kEndByWaiting = 62462;
} // namespace

CLinkOperation::~CLinkOperation() { End(); }

void CLinkOperation::Begin(CMSCommDlg* link, QWidget* page, std::function<QString()> windowName,
                           std::function<void()> stop, UINT what)
{
    if (m_link && m_link != link)
        End();
    m_link = link;
    m_page = page;
    m_windowName = std::move(windowName);
    m_stop = std::move(stop);
    m_what = what;
    if (link)
        link->AddOperation(this);
}

void CLinkOperation::End()
{
    if (m_link)
        m_link->RemoveOperation(this);
    m_link = nullptr;
}

bool CLinkOperation::IsRunning() const { return m_link && m_link->HasOperation(this); }

bool CLinkOperation::IsWithin(const QWidget* window) const
{
    // An operation run without a page (a test rig) goes with what asks
    // without a window: its own steps.
    return DocumentWindowOf(m_page) == DocumentWindowOf(window);
}

QString CLinkOperation::WindowName() const
{
    if (m_windowName)
        return m_windowName();
    // A document window is titled with its document's title.
    const QWidget* window = DocumentWindowOf(m_page);
    return window ? window->windowTitle() : QString();
}

QString CLinkOperation::What() const { return LoadStringId(WhatId()); }

const QWidget* CLinkOperation::Page() const { return m_page.data(); }

UINT CLinkOperation::WhatId() const { return m_what ? m_what : kDriverOperation; }

QString CLinkOperation::HowToEnd() const { return LoadStringId(HowToEndId(m_what)); }

UINT CLinkOperation::HowToEndId(UINT what)
{
    switch (what) {
    case IDS_RECORDING:
    case IDS_SWEEP: return kEndWithStop;
    case IDS_SPEED_CAPTURE:
    case IDS_TEST_MODE: return kEndByLeaving;
    default: return kEndByWaiting;
    }
}

void CLinkOperation::Stop() const
{
    const CLinkMark own(*this);
    // A copy runs: the stop ends the operation, which may begin it again.
    if (const std::function<void()> stop = m_stop)
        stop();
}
