/*
 * Dialog that converts the edit data's driver series. OnInitDialog shows the current type name and
 * fills the combo from DriverTypeChoices. OnOK asks for confirmation, applies the chosen code
 * through the type manager given to SetTarget, and writes the outcome through the pointer given
 * there. SetTarget has to be called before DoModal for either to take effect.
 */
#include "params/ChgDrvTypeDlg.h"

#include "driver/RvTypeCodes.h"
#include "driver/RvTypeMng.h"
#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The table ends with the id -1 entry, where FillTypeCombo stops; the order here is the combo's
// order.
const DriverTypeChoice DriverTypeChoices[] = {
    {5008, RvType::RP}, {5007, RvType::RK}, {5010, RvType::NV}, {5014, RvType::YP}, {5005, RvType::QP},
    {5004, RvType::P},  {5003, RvType::QK}, {5002, RvType::K},  {-1, 0},
};

namespace {
constexpr int kTypeCombo = 1331;
constexpr int kCurrentType = 1332;
} // namespace

CChgDrvTypeDlg::CChgDrvTypeDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Driver type conversion"));
    m_cbType = NewControl<QComboBox>(kTypeCombo);
    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel(-1, QStringLiteral("Before")), 0, 0);
    // The empty label with id kCurrentType is filled by DoDataExchange.
    grid->addWidget(NewLabel(kCurrentType, QString()), 0, 1);
    grid->addWidget(NewLabel(-2, QStringLiteral("After")), 1, 0);
    grid->addWidget(m_cbType, 1, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CChgDrvTypeDlg::~CChgDrvTypeDlg() = default;

void CChgDrvTypeDlg::SetTarget(CRvTypeMng* typeMng, int* changed)
{
    // A null argument keeps whatever was stored before, so one target can be set at a time.
    if (typeMng)
        m_pTypeMng = typeMng;
    if (changed)
        m_pChanged = changed;
}

void CChgDrvTypeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kTypeCombo, m_cbType);
    DDX_Text(pDX, kCurrentType, m_strCurrentType);
}

BOOL CChgDrvTypeDlg::OnInitDialog()
{
    // The name is set before the base initialisation, and DoDataExchange is the label's only
    // writer; without a type manager the label stays empty.
    if (m_pTypeMng)
        m_strCurrentType = m_pTypeMng->GetEditTypeName();
    FillTypeCombo();
    CDialog::OnInitDialog();
    // Returns TRUE whatever the base call returns.
    return TRUE;
}

void CChgDrvTypeDlg::FillTypeCombo()
{
    // Clearing first lets the combo be refilled without duplicates.
    m_cbType->clear();
    for (const DriverTypeChoice* c = DriverTypeChoices; c->nameId != -1; ++c)
        m_cbType->addItem(LoadStringId(static_cast<UINT>(c->nameId)), static_cast<int>(c->type));
    // The first entry (string 5008, RP) is preselected.
    m_cbType->setCurrentIndex(0);
}

void CChgDrvTypeDlg::OnOK()
{
    // MB_DEFBUTTON2 makes Cancel the default answer.
    const int answer = RvMessageBoxId(this, 3074, LoadStringId(3074), QString(), MB_OKCANCEL | MB_DEFBUTTON2);
    int outcome = 0;
    if (answer == IDOK) {
        const int index = m_cbType->currentIndex();
        if (index >= 0 && m_pTypeMng)
            m_pTypeMng->SetEditType(static_cast<std::int16_t>(m_cbType->itemData(index).toInt()));
        // The outcome is 1 for any confirmed OK; the type is applied only when there is a
        // selection and a type manager.
        outcome = 1;
    }
    if (m_pChanged)
        *m_pChanged = outcome;
    EndDialog(IDOK);
}
