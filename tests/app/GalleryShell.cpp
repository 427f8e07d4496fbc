// The shell's dialogs, its message boxes and the main window on each ribbon tab.
#include "app/Gallery.h"

#include "driver/RvTypeSBookMng.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/LangSelectDlg.h"
#include "shell/LangSupportInfo.h"
#include "shell/MemoDlg.h"
#include "shell/RvInfoDlg.h"
#include "shell/RvInfoDoc.h"
#include "shell/RvNewTypeDlg.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/AboutDlg.h"
#include "shell/common/PrintSetDlg.h"
#include "support/SimLink.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// Builds a message box for string id: its text, a caption only when captionId is nonzero (an empty
// QString otherwise), and the MB_ flags in type. The result of s.Keep is returned.
QWidget* Box(GalleryScene& s, int id, UINT type, UINT captionId = 0)
{
    return s.Keep(NewMessageBox(nullptr, {id, LoadStringId(id), captionId ? LoadStringId(captionId) : QString(), type}));
}

QWidget* LanguageDialog(GalleryScene& s)
{
    // The language list is loaded from LangSupport.cnf beside the executable into the
    // application's LangInfo before the dialog is built, so the dialog receives the loaded list.
    AfxGetRvSuiteApp().LangInfo().Load(QCoreApplication::applicationDirPath() + QStringLiteral("/LangSupport.cnf"));
    return s.Dialog(new CLangSelectDlg(nullptr, &AfxGetRvSuiteApp().LangInfo()));
}

QWidget* DriverInformation(GalleryScene& s)
{
    // The dialog is created first, then its m_info is filled from a CRvInfoDoc read over the
    // scene's link with an RP type, before the dialog is shown.
    auto* dlg = new CRvInfoDlg;
    CRvInfoDoc info;
    CRvTypeSBookMng type;
    type.SetType(RvType::RP);
    info.ReadFromDriver(&s.Link().dlg(), &type);
    info.CopyTo(&dlg->m_info);
    return s.Dialog(dlg);
}

} // namespace

// Each tab is shown by its number, 1 to 5, in ribbon order.
RV_GALLERY("MainWindow-1-Home", [](GalleryScene& s) { return s.Tab(1); });
RV_GALLERY("MainWindow-2-Settings", [](GalleryScene& s) { return s.Tab(2); });
RV_GALLERY("MainWindow-3-Tuning", [](GalleryScene& s) { return s.Tab(3); });
RV_GALLERY("MainWindow-4-Edit", [](GalleryScene& s) { return s.Tab(4); });
RV_GALLERY("MainWindow-5-Monitor", [](GalleryScene& s) { return s.Tab(5); });

RV_GALLERY("CRvNewTypeDlg", [](GalleryScene& s) { return s.Dialog(new CRvNewTypeDlg({nullptr})); });
RV_GALLERY("CLangSelectDlg", LanguageDialog);
RV_GALLERY("CRvInfoDlg", DriverInformation);
RV_GALLERY("CMemoDlg", [](GalleryScene& s) { return s.Dialog(new CMemoDlg); });
RV_GALLERY("CPrintSetDlg", [](GalleryScene& s) { return s.Dialog(new CPrintSetDlg); });
RV_GALLERY("CAboutDlg", [](GalleryScene& s) { return s.Dialog(new CAboutDlg); });
RV_GALLERY("CAboutDlg1", [](GalleryScene& s) { return s.Dialog(new CAboutDlg1); });
RV_GALLERY("CAboutDlg2", [](GalleryScene& s) { return s.Dialog(new CAboutDlg2); });
RV_GALLERY("CAboutDlg3", [](GalleryScene& s) { return s.Dialog(new CAboutDlg3); });
RV_GALLERY("CAboutDlg4", [](GalleryScene& s) { return s.Dialog(new CAboutDlg4); });
RV_GALLERY("CAboutDlg5", [](GalleryScene& s) { return s.Dialog(new CAboutDlg5); });

// Message boxes by string id; only 3037 passes a caption id (3053), and it shows no icon.
RV_GALLERY("MessageBox-3000", [](GalleryScene& s) { return Box(s, 3000, MB_OKCANCEL | MB_ICONQUESTION); });
// A short text under the application title: the caption sets the width.
RV_GALLERY("MessageBox-3026", [](GalleryScene& s) { return Box(s, 3026, MB_OK | MB_ICONINFORMATION); });
RV_GALLERY("MessageBox-3037", [](GalleryScene& s) { return Box(s, 3037, MB_OK, 3053); });
RV_GALLERY("MessageBox-3101", [](GalleryScene& s) { return Box(s, 3101, MB_YESNO | MB_ICONQUESTION); });
