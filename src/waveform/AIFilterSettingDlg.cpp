/*
 * Asks which filters to tune and which graph slot receives the measurements, and opens the detail
 * settings on request. OnInitDialog fills the slot chooser, selects the caller's slot and takes
 * the pattern from the tuner. OK writes the pattern into the tuner and leaves the chosen slot in
 * m_nSlot for the caller to read.
 */
#include "waveform/AIFilterSettingDlg.h"

#include "platform/DataExchange.h"
#include "shell/common/Utilities.h"
#include "waveform/AIFilterDetailSettingDlg.h"
#include "waveform/AIFilterTuner.h"

#include <QLabel>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CAIFilterSettingDlg::CAIFilterSettingDlg(QWidget* parent, CAIFilterTuner* tuner, int slot)
    : CDialog(IDD, parent), m_pTuner(tuner), m_nSlot(slot)
{
    SetCaption(QStringLiteral("AI filter tuning"));
    auto* patterns = new QGroupBox(Text(1859, QStringLiteral("Filters to tune")), this);
    patterns->setObjectName(DlgItemObjectName(1859));
    auto* inner = new QVBoxLayout(patterns);
    auto* group = new QButtonGroup(this);
    // The three radios share one group; the chosen one's index, 0 to 2, is m_nPattern.
    for (const auto& [id, text] : {std::pair{1931, "Low-pass and notch filters (recommended)"},
                                   std::pair{1932, "Low-pass filters only"}, std::pair{1933, "Notch filters only"}}) {
        auto* radio = NewControl<QRadioButton>(id);
        radio->setText(Text(id, QString::fromLatin1(text)));
        group->addButton(radio);
        inner->addWidget(radio);
    }
    auto* slotFrame = new QGroupBox(Text(1907, QStringLiteral("Graph No. for the waveform data")), this);
    slotFrame->setObjectName(DlgItemObjectName(1907));
    auto* slotRow = new QHBoxLayout(slotFrame);
    slotRow->addWidget(NewControl<QComboBox>(1906));
    slotRow->addStretch(1);

    auto* detail = NewButton(1852, QStringLiteral("Detail settings..."));
    connect(detail, &QPushButton::clicked, this, [this] { OnBnClickedDetail(); });
    auto* box = new QVBoxLayout(this);
    box->addWidget(patterns);
    box->addWidget(slotFrame);
    box->addLayout(ButtonRow({detail, NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

BOOL CAIFilterSettingDlg::OnInitDialog()
{
    m_nPattern = 0;
    auto* combo = GetDlgItemAs<QComboBox>(1906);
    // The chooser is emptied before FillNumberCombo adds 1 to 10 and the caller's slot is
    // selected.
    combo->clear();
    FillNumberCombo(combo);
    SetComboSelData(combo, m_nSlot);
    if (m_pTuner)
        m_nPattern = m_pTuner->m_nPattern;
    UpdateData(FALSE);
    return TRUE;
}

void CAIFilterSettingDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The tuner gets the pattern only after the check has passed; the slot is read straight from
    // the chooser, not through the data exchange.
    if (m_pTuner)
        m_pTuner->m_nPattern = m_nPattern;
    m_nSlot = GetComboSelData(GetDlgItemAs<QComboBox>(1906));
    EndDialog(IDOK);
}

void CAIFilterSettingDlg::OnBnClickedDetail()
{
    // The detail box writes into the tuner on its own OK, so cancelling this box afterwards keeps
    // those changes.
    CAIFilterDetailSettingDlg dlg(this, m_pTuner);
    dlg.DoModal();
}

void CAIFilterSettingDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1931, m_nPattern); }
