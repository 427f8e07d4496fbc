// The edit data's dialogs, holding a few programs and the parameters of an RP driver.
#include "app/Gallery.h"

#include "editdata/ChkPrgCapaDlg.h"
#include "editdata/HensyuDlg.h"
#include "editdata/NcChangeDlg.h"
#include "editdata/NcCopyDlg.h"
#include "editdata/NcDelDlg.h"
#include "editdata/NcNewDlg.h"
#include "editdata/NcSampleDlg.h"
#include "editdata/ParamChgDlg.h"
#include "editdata/ParamNameIds.h"
#include "editdata/ParamSaveDlg.h"
#include "editdata/SaveChkDlg.h"
#include "editdata/SaveToRvDlg.h"
#include "platform/StringTable.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Pairs of a program slot number and its program text.
const char* const kPrograms[][2] = {
    {"0", "A1:O0;N1G90G105G11;N2A180F1.5;N3M30;"},
    {"1", "B2:O1;N1G91.1G105G11;N2A90F1;N999M30;"},
    {"5", ":O5;N1G101A5;N2G11;N3G91A0F1;N4M70;N5M0;N6M30;"},
};

template <class Dlg> Dlg* WithPrograms(Dlg* dlg)
{
    for (const auto& p : kPrograms)
        dlg->m_strPrgText[QString::fromLatin1(p[0]).toInt()] = QString::fromLatin1(p[1]);
    return dlg;
}

QWidget* Editor(GalleryScene& s) { return s.Dialog(WithPrograms(new CHensyuDlg)); }

QWidget* Usage(GalleryScene& s)
{
    auto* dlg = new CChkPrgCapaDlg;
    for (const auto& p : kPrograms)
        dlg->m_strProgram[QString::fromLatin1(p[0]).toInt()] = QString::fromLatin1(p[1]);
    return s.Dialog(dlg);
}

QWidget* StoreParameters(GalleryScene& s)
{
    auto* dlg = new CParamSaveDlg;
    for (int n = 1; n <= 120; ++n) {
        // For parameters 1 to 120, flag is 0 on every third one (3, 6, 9, …) and 1 otherwise. A
        // parameter counts as in use when it has a nonzero name id.
        int number = n, nameId = ParamNameIds[n], flag = n % 3 == 0 ? 0 : 1, inUse = nameId != 0;
        dlg->SetParamRow(&number, &nameId, &flag, &inUse);
    }
    return s.Dialog(dlg);
}

QWidget* ConvertParameters(GalleryScene& s)
{
    auto* dlg = new CParamChgDlg;
    for (int n = 1; n <= 120; ++n) {
        int number = n, nameId = ParamNameIds[n], inUse = nameId != 0;
        // The last argument cycles 1, 2, 0 as n goes 1, 2, 3.
        dlg->SetConvertRow(&number, &nameId, &inUse, static_cast<std::int16_t>(n % 3));
    }
    return s.Dialog(dlg);
}

QWidget* ChooseStore(GalleryScene& s)
{
    auto* dlg = new CSaveToRvDlg;
    // List and field texts are set before Dialog, so initialisation shows them.
    dlg->m_strList = QStringLiteral("  0\tA1;  1\tB2;  5\t;");
    return s.Dialog(dlg);
}

QWidget* ConfirmRewrite(GalleryScene& s)
{
    auto* dlg = new CSaveChkDlg;
    dlg->m_strNumber = QStringLiteral("1");
    dlg->m_strMemo = QStringLiteral("B2");
    return s.Dialog(dlg);
}

QWidget* Delete(GalleryScene& s)
{
    auto* dlg = new CNcDelDlg;
    dlg->m_strNumber = QStringLiteral("5");
    dlg->m_strMemo = QStringLiteral("A1");
    return s.Dialog(dlg);
}

} // namespace

RV_GALLERY("CHensyuDlg", Editor);
// Makers that only construct the dialog draw it in its default state.
RV_GALLERY("CNcNewDlg", [](GalleryScene& s) { return s.Dialog(new CNcNewDlg); });
RV_GALLERY("CNcChangeDlg", [](GalleryScene& s) { return s.Dialog(new CNcChangeDlg); });
RV_GALLERY("CNcCopyDlg", [](GalleryScene& s) { return s.Dialog(new CNcCopyDlg); });
RV_GALLERY("CNcDelDlg", Delete);
RV_GALLERY("CNcSampleDlg", [](GalleryScene& s) { return s.Dialog(new CNcSampleDlg); });
RV_GALLERY("CChkPrgCapaDlg", Usage);
RV_GALLERY("CParamSaveDlg", StoreParameters);
RV_GALLERY("CParamChgDlg", ConvertParameters);
RV_GALLERY("CSaveToRvDlg", ChooseStore);
RV_GALLERY("CSaveChkDlg", ConfirmRewrite);

// The end of the listing: parameters, I/O assignment and point table.
RV_GALLERY("MainWindow-4-Edit-End", [](GalleryScene& s) {
    // Tab(4) fills the edit data on first use. Moving the cursor to the end shows the final
    // sections; if no "listing" widget is found, the window is drawn at its start.
    QWidget* main = s.Tab(4);
    if (auto* listing = main->findChild<QPlainTextEdit*>(QStringLiteral("listing")))
        listing->moveCursor(QTextCursor::End);
    return main;
});
