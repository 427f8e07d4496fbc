#include "driver/DModeDlg.h"
#include "platform/DataExchange.h"

// Lays out the servo dialog as two radio buttons and exchanges the chosen button's index, counted
// from control 1122, with m_nServo.
CDModeDlg::CDModeDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Servo On-Off"));
    LayOutRadioChoice(Text(-1, QStringLiteral("Servo condition")), {{1122, "Servo ON"}, {1118, "Servo OFF"}});
}

void CDModeDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1122, m_nServo); }
