// The dialogs that operate the driver directly, showing a simulated RP driver.
#include "app/Gallery.h"

#include "driver/BrekiDlg.h"
#include "driver/CCLinkMonitDlg.h"
#include "driver/DModeDlg.h"
#include "driver/IohyoujiDlg.h"
#include "driver/OriginPosOffsetDlg.h"
#include "driver/PortSetDlg.h"
#include "driver/PrgSelectDlg.h"
#include "driver/SetonDlg.h"
#include "driver/TermDlg.h"
#include "driver/TestDrvDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "shell/MainFrame.h"
#include "support/SimLink.h"

#include <QTabBar>

namespace {

QWidget* OperationPanel(GalleryScene& s, int tab)
{
    // Starts the timer and calls OnTimer directly for one poll tick, so the chosen tab shows
    // values read from the simulator. It then stops the timer so nothing polls after the shot.
    auto* dlg = new CSetonDlg(&s.Link().dlg());
    s.Dialog(dlg);
    dlg->m_tab->setCurrentIndex(tab);
    dlg->StartPollTimer();
    dlg->OnTimer(CSetonDlg::kPollTimerId);
    dlg->StopPollTimer();
    return dlg;
}

QWidget* IoDisplay(GalleryScene& s)
{
    auto* dlg = new CIohyoujiDlg(&s.Link().dlg());
    s.Dialog(dlg);
    // The same single-tick polling as the operation panel, on the I/O display.
    dlg->StartPolling();
    dlg->OnTimer(CIohyoujiDlg::kPollTimerId);
    dlg->StopPolling();
    return dlg;
}

QWidget* FieldbusMonitor(GalleryScene& s)
{
    auto* dlg = new CCCLinkMonitDlg;
    dlg->m_strBaud = QStringLiteral("10Mbps");
    dlg->m_strOccupied = QStringLiteral("1");
    dlg->m_strStation = QStringLiteral("01");
    // Two string-table texts are joined, so the errors field holds a long text.
    dlg->m_strErrors = LoadStringId(4103) + LoadStringId(4104);
    return s.Dialog(dlg);
}

QWidget* ProgramSelection(GalleryScene& s)
{
    auto* dlg = new CPrgSelectDlg;
    // Fields are set before Dialog so that OnInitDialog shows them.
    dlg->m_strPrgList = QStringLiteral("[003] 0 1 5 ");
    return s.Dialog(dlg);
}

} // namespace

// The three shots of the operation panel differ only in the tab index, 0 to 2.
RV_GALLERY("CSetonDlg-1", [](GalleryScene& s) { return OperationPanel(s, 0); });
RV_GALLERY("CSetonDlg-2", [](GalleryScene& s) { return OperationPanel(s, 1); });
RV_GALLERY("CSetonDlg-Gain", [](GalleryScene& s) { return OperationPanel(s, 2); });
RV_GALLERY("CIohyoujiDlg", IoDisplay);
RV_GALLERY("CCCLinkMonitDlg", FieldbusMonitor);
RV_GALLERY("CTermDlg", [](GalleryScene& s) {
    auto* dlg = new CTermDlg(&s.Link().dlg());
    // The fixed font comes from the main window, which is made on first use here.
    dlg->SetCodeListFont(*s.MainWindow().GetFixedFont());
    return s.Dialog(dlg);
});
RV_GALLERY("CPortSetDlg", [](GalleryScene& s) { return s.Dialog(new CPortSetDlg); });
RV_GALLERY("CPrgSelectDlg", ProgramSelection);
RV_GALLERY("CBrekiDlg", [](GalleryScene& s) { return s.Dialog(new CBrekiDlg); });
RV_GALLERY("CDModeDlg", [](GalleryScene& s) { return s.Dialog(new CDModeDlg); });
RV_GALLERY("CTestDrvDlg", [](GalleryScene& s) { return s.Dialog(new CTestDrvDlg); });
RV_GALLERY("COriginPosOffsetDlg",
           [](GalleryScene& s) { return s.Dialog(new COriginPosOffsetDlg(Format(LoadStringId(3114), QStringLiteral("270336")))); });
