/*
 * Gives the FFT document's type manager its type-dependent FFT parameter numbers, and routes type
 * detection and model reading through the base rules with the QP2 flag set.
 */
#include "driver/RvTypeFFTMng.h"

#include "driver/RvTypeCodes.h"
#include "platform/MessageBox.h"

CRvTypeFFTMng::CRvTypeFFTMng() = default;

CRvTypeFFTMng::~CRvTypeFFTMng() = default;

int CRvTypeFFTMng::GetFftParamA()
{
    return m_nType == RvType::D ? 51 : 62;
}

int CRvTypeFFTMng::GetFftParamB()
{
    // Old through QP (codes 1..6) give 500; Undefined, QP2 and every later type give 1000.
    return m_nType >= RvType::Old && m_nType <= RvType::QP ? 500 : 1000;
}

void CRvTypeFFTMng::DetectTypeFromVersion(CMSCommDlg* link, double version, const QString& reply,
                                          QString& typeName)
{
    DetectTypeByRules(link, version, reply, typeName, true);
}

void CRvTypeFFTMng::ReadModelName(CMSCommDlg* link, double version, QString& model, const QString&)
{
    ReadModelByType(link, version, model, true);
}

BOOL CRvTypeFFTMng::CheckNewGenType(int flag)
{
    const bool ok = IsNewGenType(m_nType) == 1;
    // Same group test as the base, but a failure shown with flag 1 uses message 3116 instead.
    if (!ok && flag == 1)
        AfxMessageBox(3116, MB_OK | MB_ICONWARNING);
    return ok ? TRUE : FALSE;
}
