/*
 * Builds the origin-offset dialog: a text line, two radio buttons and OK/Cancel. OnInitDialog
 * shows the caller's title in static 1637, and the data exchange moves the chosen method to and
 * from m_nMethod.
 */
#include "driver/OriginPosOffsetDlg.h"
#include "platform/DataExchange.h"

#include <QPushButton>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

COriginPosOffsetDlg::COriginPosOffsetDlg(const QString& title, QWidget* parent)
    : CDialog(IDD, parent), m_strTitle(title)
{
    SetCaption(QStringLiteral("Origin offset"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(NewLabel(1637, QString()));
    auto* byHand = NewControl<QRadioButton>(1635);
    byHand->setText(Text(1635, QStringLiteral("Decide the offset by turning the motor by hand.\n(The servo is switched off.)")));
    auto* current = NewControl<QRadioButton>(1636);
    current->setText(Text(1636, QStringLiteral("Take the current position as the offset.")));
    // One button group makes the two radios exclusive. DDX_Radio counts from 1635, so that button
    // is 0 and 1636 is 1.
    auto* group = new QButtonGroup(this);
    group->addButton(byHand);
    group->addButton(current);
    box->addWidget(byHand);
    box->addWidget(current);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

BOOL COriginPosOffsetDlg::OnInitDialog()
{
    // The method is reset before the base initialisation, so any value a caller stored is replaced
    // and the dialog always opens on the first choice.
    m_nMethod = 0;
    SetDlgItemText(1637, m_strTitle);
    return CDialog::OnInitDialog();
}

void COriginPosOffsetDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1635, m_nMethod); }
