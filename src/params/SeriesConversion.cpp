/*
 * Converts the edit data to the driver series picked in CChgDrvTypeDlg. The settings document's
 * setting and tuning pages take the new type, and the model text, serial number and maximum speed
 * are reset. BindParameterSet carries texts and store flags over from the old type and leaves one
 * result per slot. The result grid shows a row per parameter; then ForEachParameter runs over the
 * document, both documents are marked modified and the listing is rebuilt.
 */
#include "params/SeriesConversion.h"

#include "driver/RvTypeSBookMng.h"
#include "editdata/ParamChgDlg.h"
#include "editdata/ParamNameIds.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "params/ChgDrvTypeDlg.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvSettingDoc.h"
#include "shell/RvSuiteDoc.h"
#include "shell/TuningSubDoc.h"

#include <algorithm>
#include <cstdint>

CSeriesConversion::CSeriesConversion(CSBookWinDoc& doc, CSBookViewServices& view, CRvSuiteDoc* settings)
    : m_doc(doc), m_view(view), m_settings(settings)
{
}

void CSeriesConversion::OnChgDrvType()
{
    CRvTypeSBookMng& mng = m_doc.m_typeMng;
    // Without parameter information for the values' own series nothing could
    // be checked, and every parameter would be reported as converted.
    if (!mng.IsEditTypeSupported()) {
        RvMessageBoxId(m_view.MessageOwner(), 3098, LoadStringId(3098), QString(), MB_OK | MB_ICONWARNING);
        return;
    }

    CChgDrvTypeDlg dlg;
    int changed = 0;
    const std::int16_t old = mng.GetEditType();
    dlg.SetTarget(&mng, &changed);
    // Cancelling, a change flag other than 1, or picking the series already in use all leave the
    // data untouched.
    if (dlg.DoModal() != IDOK || changed != 1 || mng.GetEditType() == old)
        return;
    const std::int16_t type = mng.GetEditType();

    if (m_settings) {
        // Every page manager takes the new type, but only one that is a CRvTypeSBookMng rebuilds
        // its parameter information.
        auto follow = [type](CRvTypeMng& pageMng) {
            pageMng.SetEditType(type);
            if (auto* sbook = dynamic_cast<CRvTypeSBookMng*>(&pageMng))
                sbook->RecreatePrmInfo();
        };
        if (CRvSettingDoc* setting = m_settings->m_subDocs.Setting())
            follow(setting->GetTypeMng());
        if (CTuningSubDoc* tuning = m_settings->m_subDocs.Tuning())
            follow(tuning->GetTypeMng());
    }

    m_doc.m_strModel = QStringLiteral("RV Series");
    m_doc.m_strSerial.clear();
    m_doc.m_nMaxSpeed = 100;

    // Zeroed, so a slot that BindParameterSet leaves unset reads 0 in the grid.
    std::int16_t results[CSBookWinDoc::kParamSlots] = {};
    mng.BindParameterSet(m_doc.m_strParam, m_doc.m_nStoreFlag, old, results);

    m_view.SetDriverTypePane(m_doc.m_strDriverType);

    CParamChgDlg grid;
    // Capped at the last slot index so results[n] stays in bounds; a count of 0 or less gives an
    // empty grid.
    const int last = std::min(m_doc.m_nParamCount, CSBookWinDoc::kParamSlots - 1);
    for (int n = 1; n <= last; ++n) {
        const int inUse = mng.GetFlagB(n);
        grid.SetConvertRow(&n, &ParamNameIds[n], &inUse, results[n]);
    }
    grid.DoModal();

    ForEachParameter(m_doc);
    m_doc.SetModifiedFlag(TRUE);
    if (m_settings)
        m_settings->SetModifiedFlag(TRUE);
    m_view.BuildListing();
}
