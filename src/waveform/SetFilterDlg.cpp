/*
 * Edits two low-pass frequencies, two notch frequencies with their Q values, and a gain, with one
 * check box per filter. The check states are also held as the bit mask m_nEnableBits (1, 2, 4, 8).
 * ApplyEnableBits spreads the mask to the check members and to the enabled state of the edits, and
 * OnOK builds the mask back from the checks. Each edit is watched for losing focus; if a range
 * check fails at that moment, the failing edit's text is replaced by its default. Cancel raises
 * m_bCancelled before closing so that no check runs during the close.
 */
#include "waveform/SetFilterDlg.h"

#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "shell/common/NumericInput.h"

#include <QLabel>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each filter: its check box and the edits it enables.
struct FilterControls {
    int check;
    int bit;
    int edits[2];
};
// A 0 in edits marks an unused slot: each low-pass filter has a frequency edit only, each notch
// has a frequency and a Q edit.
constexpr FilterControls kFilterControls[] = {
    {1025, 1, {1026, 0}}, {1027, 2, {1028, 0}}, {1029, 4, {1030, 1034}}, {1031, 8, {1032, 1035}}};

// The text an edit falls back to when what was typed does not pass.
QString DefaultText(int editId)
{
    // 1026 (low-pass 1) falls back to 200, the Q edits to 1, and every other edit, the gain
    // included, to 500, which are the same values OnDefaultValue sets.
    switch (editId) {
    case 1026: return QStringLiteral("200");
    case 1034:
    case 1035: return QStringLiteral("1");
    default: return QStringLiteral("500");
    }
}

} // namespace

CSetFilterDlg::CSetFilterDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Set Filter"));
    auto* grid = new QGridLayout;
    auto edit = [this](int id) {
        auto* e = NewControl<QLineEdit>(id);
        e->setMaximumWidth(80);
        // The dialog filters each edit's events so that eventFilter sees focus leaving it.
        e->installEventFilter(this);
        return e;
    };
    auto check = [this](int id, const char* text) {
        auto* c = NewControl<QCheckBox>(id);
        c->setText(Text(id, QString::fromLatin1(text)));
        // QCheckBox::clicked fires for user clicks, not for states written by UpdateData(FALSE),
        // so writing the members back does not call the handler.
        connect(c, &QCheckBox::clicked, this, [this, id] { OnFilterCheck(id); });
        return c;
    };
    int row = 0;
    grid->addWidget(check(1025, "Low-pass1"), row, 0);
    grid->addWidget(edit(1026), row, 1);
    grid->addWidget(NewLabel(-1, QStringLiteral("Hz")), row++, 2);
    grid->addWidget(check(1027, "Low-pass2"), row, 0);
    grid->addWidget(edit(1028), row, 1);
    grid->addWidget(NewLabel(-2, QStringLiteral("Hz")), row++, 2);
    grid->addWidget(check(1029, "Notch1"), row, 0);
    grid->addWidget(edit(1030), row, 1);
    grid->addWidget(NewLabel(-3, QStringLiteral("Hz")), row, 2);
    grid->addWidget(NewLabel(-4, QStringLiteral("Q")), row, 3);
    grid->addWidget(edit(1034), row++, 4);
    grid->addWidget(check(1031, "Notch2"), row, 0);
    grid->addWidget(edit(1032), row, 1);
    grid->addWidget(NewLabel(-5, QStringLiteral("Hz")), row, 2);
    grid->addWidget(NewLabel(-6, QStringLiteral("Q")), row, 3);
    grid->addWidget(edit(1035), row++, 4);
    grid->addWidget(NewLabel(-7, QStringLiteral("Gain")), row, 0);
    grid->addWidget(edit(1981), row++, 1);

    auto* defaults = NewButton(1004, QStringLiteral("Default value"));
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaultValue(); });
    // Cancel takes no focus, so pressing it does not first check the edit that had it.
    auto* cancel = NewButton(IDCANCEL, QStringLiteral("Cancel"));
    cancel->setFocusPolicy(Qt::NoFocus);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ButtonRow({defaults, NewButton(IDOK, QStringLiteral("OK")), cancel}));
}

BOOL CSetFilterDlg::OnInitDialog()
{
    // Cleared on each start so a cancel from an earlier run does not keep the focus checks off.
    m_bCancelled = 0;
    ApplyEnableBits();
    return TRUE;
}

void CSetFilterDlg::ApplyEnableBits()
{
    // With m_nEnableBits 5, low-pass 1 and notch 1 are checked and edits 1026, 1030 and 1034 are
    // enabled; 1028, 1032 and 1035 are disabled.
    m_bLowPass1 = (m_nEnableBits & 1) ? 1 : 0;
    m_bLowPass2 = (m_nEnableBits & 2) ? 1 : 0;
    m_bNotch1 = (m_nEnableBits & 4) ? 1 : 0;
    m_bNotch2 = (m_nEnableBits & 8) ? 1 : 0;
    for (const FilterControls& f : kFilterControls)
        for (int id : f.edits)
            if (id != 0)
                GetDlgItem(id)->setEnabled((m_nEnableBits & f.bit) != 0);
    UpdateData(FALSE);
}

void CSetFilterDlg::OnFilterCheck(int checkId)
{
    // The controls are read into the members first so the new check state is kept; only the
    // clicked filter's edits then follow that box.
    UpdateData(TRUE);
    for (const FilterControls& f : kFilterControls)
        if (f.check == checkId)
            for (int id : f.edits)
                if (id != 0)
                    GetDlgItem(id)->setEnabled(IsDlgButtonChecked(checkId) != 0);
}

void CSetFilterDlg::OnDefaultValue()
{
    m_nLowPass1 = 200;
    m_nLowPass2 = 500;
    m_nNotch1 = 500;
    m_nNotch2 = 500;
    m_fQ1 = 1.0f;
    m_fQ2 = 1.0f;
    m_nGain = 500;
    // The default mask leaves only low-pass 1 switched on.
    m_nEnableBits = 1;
    ApplyEnableBits();
}

void CSetFilterDlg::OnEditKillFocus(int editId)
{
    // Re-entry is refused while a check is running, and no check runs once Cancel has been
    // pressed.
    if (m_bCancelled || m_bCheckingFocus)
        return;
    m_bCheckingFocus = true;
    // The edit that fails gets its default back, which need not be the one
    // just left: a value out of range read from the driver must not wipe
    // the frequency the user has just typed.
    CDataExchange dx(this, TRUE);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        // DoDataExchange goes in its own order and stops at the first failure, so with a bad Q in
        // 1034 that edit gets "1" back even when the edit just left was 1028. If no failing
        // control was recorded, the edit just left is reset.
        const int failed = dx.m_idLastControl != 0 ? dx.m_idLastControl : editId;
        SetDlgItemText(failed, DefaultText(failed));
    }
    m_bCheckingFocus = false;
}

bool CSetFilterDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only the user moving on counts, not another window coming to the front.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && isVisible())
            if (const int id = edit->objectName().mid(3).toInt(); id > 0)
                OnEditKillFocus(id);
    return CDialog::eventFilter(watched, event);
}

void CSetFilterDlg::OnOK()
{
    // A failed range check stops here and keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    // A frequency under 100 that passed the range check only draws warning 6058; the dialog still
    // closes with it.
    if (m_nLowPass1 < 100 || m_nLowPass2 < 100 || m_nNotch1 < 100 || m_nNotch2 < 100)
        AfxMessageBox(6058, MB_OK | MB_ICONWARNING);
    // The mask is rebuilt from the checks, so Notch2 checked alone gives 8.
    m_nEnableBits = (m_bLowPass1 ? 1 : 0) | (m_bLowPass2 ? 2 : 0) | (m_bNotch1 ? 4 : 0) | (m_bNotch2 ? 8 : 0);
    EndDialog(IDOK);
}

void CSetFilterDlg::OnCancel()
{
    // Raised before closing so that focus loss caused by the close skips the range check.
    m_bCancelled = 1;
    EndDialog(IDCANCEL);
}

void CSetFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_DecimalText(pDX, 1034, m_fQ1);
    DDX_DecimalText(pDX, 1035, m_fQ2);
    DDX_Text(pDX, 1026, m_nLowPass1);
    // The four frequencies must lie within m_nMinFreq to m_nMaxFreq, both ends included.
    DDV_MinMaxInt(pDX, m_nLowPass1, m_nMinFreq, m_nMaxFreq);
    DDX_Text(pDX, 1028, m_nLowPass2);
    DDV_MinMaxInt(pDX, m_nLowPass2, m_nMinFreq, m_nMaxFreq);
    DDX_Text(pDX, 1030, m_nNotch1);
    DDV_MinMaxInt(pDX, m_nNotch1, m_nMinFreq, m_nMaxFreq);
    DDX_Text(pDX, 1032, m_nNotch2);
    DDV_MinMaxInt(pDX, m_nNotch2, m_nMinFreq, m_nMaxFreq);
    DDX_Check(pDX, 1025, m_bLowPass1);
    DDX_Check(pDX, 1027, m_bLowPass2);
    DDX_Check(pDX, 1029, m_bNotch1);
    DDX_Check(pDX, 1031, m_bNotch2);
    DDX_Text(pDX, 1981, m_nGain);
    // 0 is the random gain a driver holds at its defaults.
    DDV_MinMaxInt(pDX, m_nGain, 0, 2000);
    DDX_Text(pDX, 1034, m_fQ1);
    // A Q is accepted from 0.1 to 9.9, and these two checks come last, so a bad frequency or gain
    // fails before either Q is looked at.
    DDV_MinMaxFloat(pDX, m_fQ1, 0.1f, 9.9f);
    DDX_Text(pDX, 1035, m_fQ2);
    DDV_MinMaxFloat(pDX, m_fQ2, 0.1f, 9.9f);
}
