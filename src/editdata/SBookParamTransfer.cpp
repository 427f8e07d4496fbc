/*
 * Moves parameters between the driver and the edit data with the read commands "L9 n" or "L9M n"
 * and the write command "L7 n value". Reads stop at the first failed reply, while writes carry on
 * and report at the end. Every value is sent in the form ValueText gives. OnStorePrgParam checks
 * type, port and mode, prepares the link, and then runs the fixed-set store followed by the
 * program store of CSBookProgramTransfer.
 */
#include "editdata/SBookParamTransfer.h"

#include "driver/MSCommDlg.h"
#include "editdata/EditDataNumbers.h"
#include "editdata/ParamNameIds.h"
#include "editdata/ParamSaveDlg.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookProgramTransfer.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"

#include <memory>

namespace {

bool IsFieldbusKind(const QString& kind)
{
    // Interface kinds "2" to "6" of the edit data's interface text; only these carry parameter 61.
    return kind == u"2" || kind == u"3" || kind == u"4" || kind == u"5" || kind == u"6";
}

bool IsLeftOutOfFixedStore(int n)
{
    // Parameters the fixed-set store never sends.
    switch (n) {
    case 18: case 20: case 24: case 25: case 26: case 40: case 41: case 43: case 44:
    case 68: case 69:
        return true;
    default:
        return (n >= 46 && n <= 61) || (n >= 73 && n <= 79);
    }
}

} // namespace

QString CSBookParamTransfer::ValueText(const QString& paramText)
{
    // For example "12.5 mm" is sent as "12.5000".
    return Format(QStringLiteral("%.4f"), LeadingDouble(paramText));
}

int CSBookParamTransfer::ReadParamsFromDriver()
{
    WaitCursor wait(m_view);
    CRvTypeSBookMng& mng = m_doc.m_typeMng;
    // The slot bound keeps the index inside the array when the count is larger.
    for (int n = 1; n <= m_doc.m_nParamCount && n < CSBookWinDoc::kParamSlots; ++n) {
        // A parameter the series does not read is cleared, not left over from earlier data.
        if (!mng.GetFlagA(n)) {
            m_doc.m_strParam[n].clear();
            continue;
        }
        if (n == 61 && (!mng.CheckNewGenType(0) || !IsFieldbusKind(m_doc.m_strIfSpec))) {
            m_doc.m_strParam[61].clear();
            continue;
        }
        // Parameters 20, 27 and 87 use the "L9M" read.
        const bool mForm = n == 20 || n == 27 || n == 87;
        const QString reply = Exchange(Format(mForm ? QStringLiteral("L9M %d\r\n") : QStringLiteral("L9 %d\r\n"), n));
        // The first failure returns 0. The parameters before it are already replaced but not yet
        // in display form.
        if (IsFailedReply(reply))
            return 0;
        m_doc.m_strParam[n] = reply;
    }
    ForEachParameter(m_doc);
    return 1;
}

int CSBookParamTransfer::StoreParamsToDriver()
{
    // The grid holds a table control: keep it off the stack like the others.
    auto grid = std::make_unique<CParamSaveDlg>(m_view.MessageOwner());
    WaitCursor wait(m_view);
    // With no parameters there is nothing to store: a warning shows, and 1 is still returned.
    if (m_doc.m_strParam[1].isEmpty()) {
        ViewBox(3036, MB_ICONWARNING);
        return 1;
    }
    CRvTypeSBookMng& mng = m_doc.m_typeMng;
    for (int n = 1; n <= m_doc.m_nParamCount && n < CSBookWinDoc::kParamSlots; ++n) {
        int number = n;
        int nameId = ParamNameIds[n];
        int flag = m_doc.m_nStoreFlag[n];
        int inUse = mng.GetFlagB(n);
        grid->SetParamRow(&number, &nameId, &flag, &inUse);
    }
    if (RunModal(*grid) != IDOK)
        return 1;

    bool anyRefused = false;
    for (int n = 1; n <= m_doc.m_nParamCount && n < CSBookWinDoc::kParamSlots; ++n) {
        // Only parameters the series writes and whose store flag is set are sent, and a refusal
        // does not stop the rest.
        if (!mng.GetFlagB(n) || m_doc.m_nStoreFlag[n] == 0)
            continue;
        const QString reply = Exchange(Format(QStringLiteral("L7 %d %s\r\n"), n, ValueText(m_doc.m_strParam[n])));
        if (IsFailedReply(reply))
            anyRefused = true;
    }
    return anyRefused ? 0 : 1;
}

int CSBookParamTransfer::StoreParams1To82()
{
    WaitCursor wait(m_view);
    if (m_doc.m_strParam[1].isEmpty()) {
        ViewBox(3036, MB_ICONWARNING);
        return 0;
    }
    const QString& type = m_doc.m_strDriverType;
    const bool yp = m_doc.m_typeMng.IsTypeYP();
    // Parameter 42 is sent only for YP and the types in the first list, and parameter 72 only for
    // YP and those in the second.
    const bool with42 = yp || type == u"P type" || type == u"QP type" || type == u"RP type" || type == u"RK type";
    const bool with72 = yp || type == u"QK type" || type == u"QP type" || type == u"RP type" || type == u"RK type";
    bool sent = false;
    bool anyRefused = false;
    for (int n = 1; n <= 82; ++n) {
        if (IsLeftOutOfFixedStore(n) || (n == 42 && !with42) || (n == 72 && !with72))
            continue;
        const QString& text = m_doc.m_strParam[n];
        // Empty and blank-led values are not sent.
        if (text.isEmpty() || text.startsWith(u' '))
            continue;
        const QString reply = Exchange(Format(QStringLiteral("L7 %d %s\r\n"), n, ValueText(text)));
        sent = true;
        if (IsFailedReply(reply))
            anyRefused = true;
    }
    return (sent && !anyRefused) ? 1 : 0;
}

void CSBookParamTransfer::OnStorePrgParam()
{
    const QString& type = m_doc.m_strDriverType;
    const bool typeOk = type == u"Ｋタイプ" || type == u"K type" || type == u"QK type" || type == u"P type"
                        || type == u"QP type" || type == u"RP type" || type == u"RK type";
    if (!typeOk || m_doc.m_typeMng.IsTypeYP()) {
        ViewBox(3025, MB_ICONWARNING);
        return;
    }
    CSBookLinkPrep prep(m_link, m_doc, m_view);
    if (!prep.RunPortOpenLoop())
        return;
    // A driver in mode "M6" refuses the store.
    if (Exchange(QStringLiteral("L21\r\n")) == u"M6") {
        ViewBox(3029, MB_ICONWARNING);
        return;
    }
    if (AfxMessageBox(3056, MB_OKCANCEL) != IDOK)
        return;
    // Before anything is written, the driver facts are refreshed without syncing the edit type and
    // the listing is rebuilt.
    prep.PrepareDriverTransfer(0, 0, 0);
    m_view.BuildListing();
    const int params = StoreParams1To82();
    // Programs are stored even when the parameter store failed. The success message shows only
    // when both calls returned 1.
    const int programs = CSBookProgramTransfer(m_link, m_doc, m_view).StoreAllProgramsToDriver();
    ViewBox(params == 1 && programs == 1 ? 3030 : 3031, MB_OK);
}
