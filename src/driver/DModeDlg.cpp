#include "driver/DModeDlg.h"
#include "platform/DataExchange.h"

#include <QLabel>
#include <QPushButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CDModeDlg::CDModeDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Servo On-Off"));
    auto* frame = new QGroupBox(Text(-1, QStringLiteral("Servo condition")), this);
    auto* inner = new QVBoxLayout(frame);
    auto* on = NewControl<QRadioButton>(1122);
    on->setText(Text(1122, QStringLiteral("Servo ON")));
    auto* off = NewControl<QRadioButton>(1118);
    off->setText(Text(1118, QStringLiteral("Servo OFF")));
    auto* group = new QButtonGroup(this);
    group->addButton(on);
    group->addButton(off);
    inner->addWidget(on);
    inner->addWidget(off);
    auto* box = new QVBoxLayout(this);
    box->addWidget(frame);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

void CDModeDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1122, m_nServo); }
