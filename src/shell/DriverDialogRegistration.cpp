#include "shell/DriverDialogRegistration.h"

#include "driver/CommDlgAccess.h"
#include "driver/IohyoujiDlg.h"
#include "driver/SetonDialogPrompts.h"
#include "driver/SetonDlg.h"
#include "driver/TermDlg.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"

namespace {

// The dialogs have no parent, yet they must not keep the program running
// once the main window has closed.
template <class T> T* Modeless(T* dlg)
{
    dlg->setAttribute(Qt::WA_QuitOnClose, false);
    return dlg;
}

} // namespace

void RegisterDriverDialogs()
{
    CMainFrame::SetDriverDialogFactory(IDM_TERM, []() -> QWidget* {
        auto* dlg = Modeless(new CTermDlg(GetCommDlg()));
        if (CMainFrame* frame = GetMainFrame())
            if (const QFont* font = frame->GetFixedFont())
                dlg->SetCodeListFont(*font);
        dlg->Create();
        return dlg;
    });

    CMainFrame::SetDriverDialogFactory(IDM_SETON, []() -> QWidget* {
        auto* dlg = Modeless(new CSetonDlg(GetCommDlg()));
        dlg->SetPrompts(new CSetonDialogPrompts(dlg));
        // The panel's "I/O Display" button is the main window's command.
        QObject::connect(dlg, &CSetonDlg::ioDisplayRequested, dlg, [] {
            if (CMainFrame* frame = GetMainFrame())
                frame->Commands().Execute(IDM_IOHYOUJI);
        });
        dlg->Create();
        return dlg;
    });

    CMainFrame::SetDriverDialogFactory(IDM_IOHYOUJI, []() -> QWidget* {
        auto* dlg = Modeless(new CIohyoujiDlg(GetCommDlg()));
        dlg->Create();
        return dlg;
    });
}
