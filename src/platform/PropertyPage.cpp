#include "platform/PropertyPage.h"

#include <QKeyEvent>

CPropertyPage::CPropertyPage(int templateId) : CDialog(templateId)
{
    // Shown inside the sheet, never as a window of its own.
    setWindowFlags(Qt::Widget);
}

CPropertyPage::~CPropertyPage() = default;

QString CPropertyPage::GetCaption() const { return Text(0, m_strCaptionFallback); }

BOOL CPropertyPage::OnSetActive() { return TRUE; }

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

LONG CPropertyPage::OnWizardBack() { return 0; }

LONG CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::MakeControls()
{
    if (m_bControlsMade)
        return;
    CreateControls();
    m_bControlsMade = true;
}

void CPropertyPage::Create()
{
    MakeControls();
    m_bCreated = true;
    OnInitDialog();
}

void CPropertyPage::keyPressEvent(QKeyEvent* event)
{
    // The sheet's default button and Cancel answer these keys.
    event->ignore();
}
