/*
 * Each prompt opens a modal dialog over the owner, seeds it with the caller's value and copies the
 * result back only on OK. On cancel it returns false and the out value stays unchanged. The home
 * offset goes to a temporary driver-operation object.
 */
#include "driver/SetonDialogPrompts.h"

#include "driver/BrekiDlg.h"
#include "driver/DModeDlg.h"
#include "driver/DriverOperation.h"
#include "driver/PrgSelectDlg.h"

// m_owner is a QPointer, so it becomes null rather than dangling if the owner is destroyed.
CSetonDialogPrompts::CSetonDialogPrompts(QWidget* owner) : QObject(owner), m_owner(owner) {}

bool CSetonDialogPrompts::SelectProgram(const QString& directory, QString& number)
{
    CPrgSelectDlg dlg(m_owner);
    dlg.m_strPrgList = directory;
    if (dlg.DoModal() != IDOK)
        return false;
    number = dlg.m_strPrgNo;
    return true;
}

bool CSetonDialogPrompts::ChooseServo(int& choice)
{
    CDModeDlg dlg(m_owner);
    dlg.m_nServo = choice;
    if (dlg.DoModal() != IDOK)
        return false;
    choice = dlg.m_nServo;
    return true;
}

bool CSetonDialogPrompts::ChooseBrake(int& choice)
{
    CBrekiDlg dlg(m_owner);
    dlg.m_nBrake = choice;
    if (dlg.DoModal() != IDOK)
        return false;
    choice = dlg.m_nBrake;
    return true;
}

void CSetonDialogPrompts::SetHomeOffset(CMSCommDlg* link, const QString& typeName)
{
    CDriverOperation().SetHomeOffset(link, typeName);
}
