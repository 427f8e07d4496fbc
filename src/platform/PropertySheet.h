#pragma once
// CPropertySheet: a modal dialog that shows its pages one at a time as the
// steps of a wizard, with the buttons Back, Next, Finish and Cancel (only the
// framework's wizard form is built; no sheet of the program uses tabs).
//
// Pages are added in step order; their controls are made when the sheet
// opens, and the sheet takes the size of the largest page for every step.
// A page initialises its controls when it is first shown. Back and Next ask
// the page (OnWizardBack / OnWizardNext), then let it take and check its
// controls (OnKillActive); Finish does the same with OnKillActive and
// OnWizardFinish. A page that refuses stays in front. DoModal answers
// ID_WIZFINISH for a finished wizard and IDCANCEL otherwise; OnDestroy runs
// after every run, whatever its result. The title bar shows the caption of
// the page in front.
#include "platform/PropertyPage.h"

#include <vector>

class QPushButton;
class QStackedWidget;

class CPropertySheet : public CDialog {
    Q_OBJECT
public:
    explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // The page stays owned by the caller and must outlive the sheet's runs.
    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    // Makes the page if needed and brings it to the front.
    BOOL SetActivePage(int index);
    // PSWIZB_ flags: which of Back, Next and Finish can be pressed.
    void SetWizardButtons(DWORD flags);

    int DoModal() override;
    // Shows the first page.
    BOOL OnInitDialog() override;
    // After every run, before DoModal returns.
    virtual void OnDestroy() {}

    // The wizard buttons.
    void OnWizardBack();
    void OnWizardNext();
    void OnWizardFinish();

protected:
    // Enter presses Finish or Next; Escape and closing cancel.
    void OnOK() override;

private:
    void Step(int delta);
    void ShowCaption();

    QString m_strCaption;
    int m_nStartPage;
    int m_nActive = -1;
    std::vector<CPropertyPage*> m_pages;
    QStackedWidget* m_stack;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
};
