/*
 * Lays out the brake dialog as two radio buttons and exchanges the chosen button's index, counted
 * from control 1002, with m_nBrake.
 */
#include "driver/BrekiDlg.h"
#include "platform/DataExchange.h"

CBrekiDlg::CBrekiDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Brake operation"));
    LayOutRadioChoice(Text(-1, QStringLiteral("Brake condition")), {{1002, "ON"}, {1004, "OFF"}});
}

void CBrekiDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1002, m_nBrake); }
