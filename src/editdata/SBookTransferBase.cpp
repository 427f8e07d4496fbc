/*
 * Gives the transfers a send-then-receive exchange over the link, message boxes owned by the view
 * with texts from the string table, and a scoped wait cursor. The link, edit data and view are
 * held by reference, so they must outlive any transfer built on them.
 */
#include "editdata/SBookTransferBase.h"

#include "driver/MSCommDlg.h"
#include "editdata/SBookViewServices.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

CSBookTransferBase::CSBookTransferBase(CMSCommDlg& link, CSBookWinDoc& doc, CSBookViewServices& view)
    : m_link(link), m_doc(doc), m_view(view)
{
}

CSBookTransferBase::~CSBookTransferBase() = default;

bool CSBookTransferBase::IsFailedReply(const QString& reply)
{
    return reply.isEmpty() || reply == u"*" || reply == u"Com Err";
}

QString CSBookTransferBase::Exchange(const QString& command)
{
    // The reply is read only after the command has gone out, so it is the first line the link
    // delivers afterwards.
    m_link.SendData(command);
    return m_link.RecvData();
}

int CSBookTransferBase::ViewBox(UINT id, UINT type, const QString& caption)
{
    return ViewBoxText(id, LoadStringId(id), type, caption);
}

int CSBookTransferBase::ViewBoxText(UINT id, const QString& text, UINT type, const QString& caption)
{
    return RvMessageBoxId(m_view.MessageOwner(), id, text, caption, type);
}

QString CSBookTransferBase::MessageCaption()
{
    return LoadStringId(3053);
}

CSBookTransferBase::WaitCursor::WaitCursor(CSBookViewServices& view) : m_view(view)
{
    m_view.BeginWaitCursor();
}

CSBookTransferBase::WaitCursor::~WaitCursor()
{
    m_view.EndWaitCursor();
}
