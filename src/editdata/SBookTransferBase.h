#pragma once
// Shared ground of the transfers between the edit data and the driver: the
// link, the edit data and the view that runs them, one-line exchanges and the
// view's message boxes.
#include "platform/Types.h"
#include <QString>

class CMSCommDlg;
class CSBookViewServices;
class CSBookWinDoc;

class CSBookTransferBase {
public:
    CSBookTransferBase(CMSCommDlg& link, CSBookWinDoc& doc, CSBookViewServices& view);
    virtual ~CSBookTransferBase();

    // The driver refused ("*"), the link got no reply ("Com Err"), or the line was empty.
    static bool IsFailedReply(const QString& reply);

protected:
    // One command line and its one reply line.
    QString Exchange(const QString& command);
    // A box owned by the view; an empty caption shows the application's title.
    int ViewBox(UINT id, UINT type, const QString& caption = QString());
    int ViewBoxText(UINT id, const QString& text, UINT type, const QString& caption = QString());
    // The caption of the link's and the transfer's boxes (string 3053).
    static QString MessageCaption();

    // Shows the view's wait cursor for its lifetime.
    class WaitCursor {
    public:
        explicit WaitCursor(CSBookViewServices& view);
        ~WaitCursor();
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;

    private:
        CSBookViewServices& m_view;
    };

    CMSCommDlg& m_link;
    CSBookWinDoc& m_doc;
    CSBookViewServices& m_view;
};
