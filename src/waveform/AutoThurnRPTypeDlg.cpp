/*
 * Builds the RP and YP dialog, whose response level lives in m_nResponse, is shown in edit 1494
 * and is drawn on scale 1493. Each change goes through StepLevel, which clamps it, and then
 * through Refresh, which redraws the markers and pushes the fields into the controls. InitScale
 * holds the initialisation that the NV type reuses before adding its own steps.
 */
#include "waveform/AutoThurnRPTypeDlg.h"

#include "platform/DataExchange.h"
#include "waveform/TuningScaleBar.h"

#include <QLineEdit>
#include <QSlider>

#include <algorithm>

CAutoThurnRPTypeDlg::CAutoThurnRPTypeDlg(QWidget* parent) : CAutoThurnDlg(parent)
{
    // This replaces the base default of 5 with 10, the same value SetDefaults uses.
    m_nResponse = 10;
    // The friction and angle levels follow their sliders as they move.
    connect(m_pFrictionSlider, &QSlider::valueChanged, this, [this](int v) { m_nFriction = v; });
    connect(m_pOscSlider, &QSlider::valueChanged, this, [this](int v) { m_nOscAngle = v; });
}

CAutoThurnRPTypeDlg::~CAutoThurnRPTypeDlg() = default;

void CAutoThurnRPTypeDlg::InitScale()
{
    InitCommon();
    CDialog::OnInitDialog();
    // Slider 1143 is hidden because ExchangeCommon is called with false, so the level goes through
    // edit 1494 instead.
    SetShown({1143, 1492, 1498, 1499}, false);
    SetShown({1493, 1494, 1495, 1496, 1497}, true);
    SetShown(ManualIds(), false);
    for (int id : {1151, 1152, 1153})
        GetDlgItemAs<QLineEdit>(id)->setReadOnly(true);
    GetDlgItem(1155)->setEnabled(false);
    UpdateMarkers();
}

BOOL CAutoThurnRPTypeDlg::OnInitDialog()
{
    InitScale();
    return TRUE;
}

void CAutoThurnRPTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    ExchangeCommon(pDX, false);
    // A negative level is raised to 0 before the unsigned conversion, so it cannot wrap to a huge
    // UINT.
    UINT response = static_cast<UINT>(std::max(0, m_nResponse));
    DDX_Text(pDX, 1494, response);
    m_nResponse = static_cast<int>(response);
}

void CAutoThurnRPTypeDlg::SetDefaults()
{
    m_nResponse = 10;
    m_nFriction = 2;
    m_nOscAngle = 3;
    Refresh();
}

void CAutoThurnRPTypeDlg::Refresh()
{
    UpdateMarkers();
    UpdateData(FALSE);
    update();
}

void CAutoThurnRPTypeDlg::UpdateMarkers() { m_pResponseScale->SetValues(0, m_nResponse); }

BOOL CAutoThurnRPTypeDlg::StepLevel(int controlId, int step)
{
    if (controlId != 1494)
        return FALSE;
    // Example: 32 + 1 stays 32 and 1 - 1 stays 1.
    m_nResponse = std::clamp(m_nResponse + step, 1, 32);
    return TRUE;
}

int CAutoThurnRPTypeDlg::OnSpinDelta(int delta)
{
    // A negative delta steps up one level. The result is always 0, whether or not the level moved.
    if (delta != 0 && StepLevel(1494, delta < 0 ? 1 : -1))
        Refresh();
    return 0;
}

BOOL CAutoThurnRPTypeDlg::StepByKey(int controlId, int step)
{
    // For a control that is not a level edit nothing is refreshed, and FALSE goes back to the
    // caller.
    if (!StepLevel(controlId, step))
        return FALSE;
    Refresh();
    return TRUE;
}
