/*
 * Runs the parameter wizard on a working copy of the edit data's parameter texts and store flags
 * and writes back slots 1..count only when the wizard ends with finish or abort. Texts and flags
 * are compared slot by slot. Any difference marks the edit document and the optional settings
 * document modified, and only a changed text rebuilds the listing.
 */
#include "params/ParamSettingCommand.h"

#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "params/ParaSheet1.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace {
constexpr UINT IDS_EDIT_TYPE_NOT_SUPPORTED = 3098;
}

CParamSettingCommand::CParamSettingCommand(CSBookWinDoc& doc, CSBookViewServices& view, CDocument* settings)
    : m_doc(doc), m_view(view), m_pSettings(settings)
{
}

void CParamSettingCommand::OnParamSetting()
{
    CParaSheet1 sheet(CParaSheet1::Title(), &m_doc.m_typeMng, nullptr, 0);
    // Without support for the edit type a warning is shown, and nothing is loaded into the sheet
    // or run.
    if (!m_doc.m_typeMng.IsEditTypeSupported()) {
        RvMessageBoxId(m_view.MessageOwner(), IDS_EDIT_TYPE_NOT_SUPPORTED, LoadStringId(IDS_EDIT_TYPE_NOT_SUPPORTED),
                       QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    // A negative parameter count becomes 0, so the loop below copies nothing; a count past the
    // slots is cut to the last slot index.
    const int count = std::clamp(m_doc.m_nParamCount, 0, CSBookWinDoc::kParamSlots - 1);
    CParaWizardModel& model = sheet.Model();
    model.Load(m_doc.m_strParam, m_doc.m_nStoreFlag, count);
    const int result = sheet.DoModal();
    // Any other result, such as cancel, drops the model's copy untouched.
    if (result != ID_WIZFINISH && result != IDABORT)
        return;
    bool textChanged = false;
    bool flagChanged = false;
    for (int n = 1; n <= count; ++n) {
        if (model.m_strParam[n] != m_doc.m_strParam[n]) {
            m_doc.m_strParam[n] = model.m_strParam[n];
            textChanged = true;
        }
        // The || keeps a change once seen, and flags are copied whether or not they differ.
        flagChanged = flagChanged || model.m_nStoreFlag[n] != m_doc.m_nStoreFlag[n];
        m_doc.m_nStoreFlag[n] = model.m_nStoreFlag[n];
    }
    // A changed store flag changes what a later store writes: it is an edit too.
    if (textChanged || flagChanged) {
        m_doc.SetModifiedFlag(TRUE);
        if (m_pSettings)
            m_pSettings->SetModifiedFlag(TRUE);
    }
    if (textChanged)
        m_view.BuildListing();
}
