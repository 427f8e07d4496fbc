/*
 * Runs the dialog that asks which numbered graph a speed capture is stored to. The constructor
 * puts a number combo inside a captioned group with OK and Cancel. OnInitDialog fills the combo
 * and selects the number passed in. OnOK copies the chosen number back into m_nGraphNo before
 * closing.
 */
#include "waveform/RvSpdGraphNumDlg.h"

#include "shell/common/Utilities.h"

#include <QComboBox>
#include <QPushButton>
#include <QGroupBox>
#include <QVBoxLayout>

CRvSpdGraphNumDlg::CRvSpdGraphNumDlg(QWidget* parent, int graphNo) : CDialog(IDD, parent), m_nGraphNo(graphNo)
{
    SetCaption(QStringLiteral("Graph number setting"));
    auto* group = NewControl<QGroupBox>(IDC_GROUP);
    group->setTitle(Text(IDC_GROUP, QStringLiteral("Graph number the waveform data is stored to")));
    m_combo = NewControl<QComboBox>(IDC_GRAPH);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(m_combo);
    auto* box = new QVBoxLayout(this);
    box->addWidget(group);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CRvSpdGraphNumDlg::~CRvSpdGraphNumDlg() = default;

BOOL CRvSpdGraphNumDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Clearing first keeps a repeated initialisation from listing the numbers twice.
    m_combo->clear();
    FillNumberCombo(m_combo);
    SetComboSelData(m_combo, m_nGraphNo);
    return TRUE;
}

void CRvSpdGraphNumDlg::OnOK()
{
    m_nGraphNo = GetComboSelData(m_combo);
    EndDialog(IDOK);
}
