/*
 * Builds the NV type's tuning dialog on top of the RP type's. The constructor sends clicks on the
 * Auto and Manual radios to OnMethod, which trades the three shown gains with their alternates and
 * switches which control group is visible. Before and after each dialog run, the sequence sets the
 * gain switch pairs through SetGainSelection, SetAfterValues, SetGainPair and CommitGainPair, and
 * UpdateMarkers draws both pairs on the G1 and G2 scales. StepLevel adds the two gain edits to the
 * RP type's level stepping, so the spins and the arrow keys share one clamped path.
 */
#include "waveform/AutoThurnNVTypeDlg.h"

#include "platform/DataExchange.h"
#include "waveform/TuningScaleBar.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <algorithm>
#include <utility>

CAutoThurnNVTypeDlg::CAutoThurnNVTypeDlg(QWidget* parent) : CAutoThurnRPTypeDlg(parent)
{
    // The method comes from the clicked button's object name: the button named for 1516 gives
    // Manual (1), and any other button in the group gives Auto (0).
    connect(m_pMethodGroup, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
        OnMethod(b->objectName() == DlgItemObjectName(1516) ? 1 : 0);
    });
}

CAutoThurnNVTypeDlg::~CAutoThurnNVTypeDlg() = default;

BOOL CAutoThurnNVTypeDlg::OnInitDialog()
{
    InitScale();
    SetShown({1515, 1516, 1517}, true);
    // Repaint is false here; method 0 shows only the Auto controls and method 1 only the Manual
    // ones.
    ShowGroups(m_nMethod == 0, m_nMethod == 1, false);
    // After MarkStored the radios and 1517 are disabled, so the method cannot change again in this
    // run of the dialog.
    const bool free = m_bStored != 1;
    for (int id : {1517, 1515, 1516})
        GetDlgItem(id)->setEnabled(free);
    return TRUE;
}

void CAutoThurnNVTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CAutoThurnRPTypeDlg::DoDataExchange(pDX);
    DDX_Radio(pDX, 1515, m_nMethod);
    // G1 is checked against 1 to 15 and G2 against 0 to 15, the same limits StepLevel clamps to.
    DDX_Text(pDX, 1522, m_nG1);
    DDV_MinMaxInt(pDX, m_nG1, 1, 15);
    DDX_Text(pDX, 1523, m_nG2);
    DDV_MinMaxInt(pDX, m_nG2, 0, 15);
}

void CAutoThurnNVTypeDlg::ShowGroups(bool showAuto, bool showManual, bool repaint)
{
    SetShown({1500, 1501, 1496, 1497, 1493, 1495, 1494, 1502, 1506, 1326, IDOK}, showAuto);
    SetShown({1518, 1519, 1520, 1521, 1522, 1523, 1524, 1525, 1526, 1527, 1528, 1530, 1531, 1532, 1533, 1535,
              1536},
             showManual);
    if (repaint)
        update();
}

void CAutoThurnNVTypeDlg::OnMethod(int method)
{
    // A click on the radio already chosen changes nothing, so the gains shown
    // always belong to the chosen method.
    if (method != m_nMethod) {
        // Example: Auto shows the stored gains and Alt holds the working ones; switching to Manual
        // swaps each pair, so the working gains appear and switching back restores the stored
        // ones.
        std::swap(m_dPrm80, m_dPrm80Alt);
        std::swap(m_dPrm81, m_dPrm81Alt);
        std::swap(m_dPrm82, m_dPrm82Alt);
    }
    m_nMethod = method;
    ShowGroups(method == 0, method == 1, true);
    UpdateData(FALSE);
}

void CAutoThurnNVTypeDlg::SetGainSelection(int g1, int g2)
{
    m_nG1Before = g1;
    m_nG2Before = g2;
    // Any nonzero switch value selects Manual; only 0-0 selects Auto.
    m_nMethod = g1 != 0 || g2 != 0 ? 1 : 0;
}

void CAutoThurnNVTypeDlg::CommitGainPair()
{
    m_nG1Before = m_nG1;
    m_nG2Before = m_nG2;
}

void CAutoThurnNVTypeDlg::SetGainPair(int g1, int g2)
{
    m_nG1Before = g1;
    m_nG2Before = g2;
}

void CAutoThurnNVTypeDlg::SetAfterValues(int g1, int g2)
{
    // 0-0 is not a manual setting: the choice starts from the factory pair.
    if (g1 == 0 && g2 == 0) {
        // Example: SetAfterValues(0, 0) leaves G1 = 8 and G2 = 0, the same pair the fields start
        // with.
        g1 = 8;
        g2 = 0;
    }
    m_nG1 = g1;
    m_nG2 = g2;
}

void CAutoThurnNVTypeDlg::MarkStored()
{
    m_bStored = 1;
    // A store also forces the Manual method, and OnInitDialog then disables the method controls.
    m_nMethod = 1;
}

int CAutoThurnNVTypeDlg::IsManualMethod() { return m_nMethod; }

void CAutoThurnNVTypeDlg::UpdateMarkers()
{
    CAutoThurnRPTypeDlg::UpdateMarkers();
    m_pG1Scale->SetValues(m_nG1Before, m_nG1);
    m_pG2Scale->SetValues(m_nG2Before, m_nG2);
}

BOOL CAutoThurnNVTypeDlg::StepLevel(int controlId, int step)
{
    if (controlId == 1522) {
        // Example: m_nG1 = 15 with step +1 stays 15, and m_nG1 = 1 with step -1 stays 1.
        m_nG1 = std::clamp(m_nG1 + step, 1, 15);
        return TRUE;
    }
    if (controlId == 1523) {
        m_nG2 = std::clamp(m_nG2 + step, 0, 15);
        return TRUE;
    }
    return CAutoThurnRPTypeDlg::StepLevel(controlId, step);
}

void CAutoThurnNVTypeDlg::OnG1Spin(int delta)
{
    // A negative spin delta steps up: -1 becomes step +1. StepByKey also refreshes the markers and
    // the edits.
    if (delta != 0)
        StepByKey(1522, delta < 0 ? 1 : -1);
}

void CAutoThurnNVTypeDlg::OnG2Spin(int delta)
{
    if (delta != 0)
        StepByKey(1523, delta < 0 ? 1 : -1);
}
