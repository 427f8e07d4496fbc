/*
 * Builds the "Test Mode" dialog. Radio buttons 1992 and 1993 in one group choose the mode, and
 * combo 1995 chooses the slot. The mode travels through DoDataExchange as a radio index in
 * m_nMode; the slot goes into the combo in OnInitDialog and is read back in OnOK, before the base
 * class closes the dialog.
 */
#include "waveform/TestModeDlg.h"

#include "platform/DataExchange.h"
#include "shell/common/Utilities.h"

#include <QLabel>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CTestModeDlg::CTestModeDlg(QWidget* parent, int slot) : CDialog(IDD, parent), m_nSlot(slot)
{
    SetCaption(QStringLiteral("Test Mode"));
    auto* frame = new QGroupBox(Text(-1, QStringLiteral("Mode Select")), this);
    auto* inner = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(this);
    for (const auto& [id, text] : {std::pair{1992, "Test Mode Start"}, std::pair{1993, "Filter Response"}}) {
        auto* radio = NewControl<QRadioButton>(id);
        radio->setText(Text(id, QString::fromLatin1(text)));
        group->addButton(radio);
        inner->addWidget(radio);
    }
    auto* slotRow = new QHBoxLayout;
    slotRow->addWidget(NewLabel(-2, QStringLiteral("Graph No.")));
    slotRow->addWidget(NewControl<QComboBox>(1995));
    slotRow->addStretch(1);

    auto* box = new QVBoxLayout(this);
    box->addWidget(frame);
    box->addLayout(slotRow);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("START")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

BOOL CTestModeDlg::OnInitDialog()
{
    auto* combo = GetDlgItemAs<QComboBox>(1995);
    combo->clear();
    // The combo is refilled on each opening, then the entry whose data equals m_nSlot is selected.
    FillNumberCombo(combo);
    SetComboSelData(combo, m_nSlot);
    return CDialog::OnInitDialog();
}

void CTestModeDlg::OnOK()
{
    // Read before CDialog::OnOK, so the caller finds the chosen slot in m_nSlot once the dialog
    // has closed.
    m_nSlot = GetComboSelData(GetDlgItemAs<QComboBox>(1995));
    CDialog::OnOK();
}

// Radio index 0 for 1992 and 1 for 1993, counted from the first button of the group.
void CTestModeDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1992, m_nMode); }
