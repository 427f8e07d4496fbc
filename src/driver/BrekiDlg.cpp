#include "driver/BrekiDlg.h"
#include "platform/DataExchange.h"

#include <QLabel>
#include <QPushButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CBrekiDlg::CBrekiDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Brake operation"));
    auto* frame = new QGroupBox(Text(-1, QStringLiteral("Brake condition")), this);
    auto* inner = new QVBoxLayout(frame);
    auto* on = NewControl<QRadioButton>(1002);
    on->setText(Text(1002, QStringLiteral("ON")));
    auto* off = NewControl<QRadioButton>(1004);
    off->setText(Text(1004, QStringLiteral("OFF")));
    auto* group = new QButtonGroup(this);
    group->addButton(on);
    group->addButton(off);
    inner->addWidget(on);
    inner->addWidget(off);
    auto* box = new QVBoxLayout(this);
    box->addWidget(frame);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

void CBrekiDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1002, m_nBrake); }
