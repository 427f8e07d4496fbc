#pragma once
// CPropertyPage: one step of a CPropertySheet. A page is a CDialog shown inside
// the sheet (not a window of its own). Its controls are made when the sheet
// opens (CreateControls), so the sheet can take the size of its largest page;
// the page initialises them when the sheet first shows it (OnInitDialog). The
// sheet calls OnSetActive each time the page comes to the front and
// OnKillActive before it leaves (by Back, Next or Finish); a page that answers
// FALSE there stays.
#include "platform/Dialog.h"

class CPropertySheet;

// Wizard buttons (CPropertySheet::SetWizardButtons).
constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;

// Ids of the sheet's wizard buttons; a finished wizard's DoModal answers ID_WIZFINISH.
constexpr int ID_WIZBACK = 12323;
constexpr int ID_WIZNEXT = 12324;
constexpr int ID_WIZFINISH = 12325;

class CPropertyPage : public CDialog {
    Q_OBJECT
public:
    explicit CPropertyPage(int templateId);
    ~CPropertyPage() override;

    // The page's caption (its dialog caption text).
    QString GetCaption() const;
    CPropertySheet* GetSheet() const { return m_pSheet; }
    // Whether the sheet has made the page's controls.
    bool IsCreated() const { return m_bCreated; }

    // The page came to the front; FALSE keeps the previous page.
    virtual BOOL OnSetActive();
    // The page is about to leave the front: takes and checks its controls.
    virtual BOOL OnKillActive();
    // Back and Next: 0 goes to the neighbouring page, -1 stays.
    virtual LONG OnWizardBack();
    virtual LONG OnWizardNext();
    // Finish: TRUE ends the wizard.
    virtual BOOL OnWizardFinish();

protected:
    // Makes the page's controls; runs once, on the first show.
    virtual void CreateControls() {}
    // The caption's text when the language module has none.
    void SetCaptionFallback(const QString& fallback) { m_strCaptionFallback = fallback; }

    // Enter, Escape and closing belong to the sheet.
    void OnOK() override {}
    void OnCancel() override {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CPropertySheet;
    // The controls alone, once (the sheet sizes itself to every page's).
    void MakeControls();
    // Made on the first show: controls, then OnInitDialog.
    void Create();

    CPropertySheet* m_pSheet = nullptr;
    bool m_bCreated = false;
    bool m_bControlsMade = false;
    QString m_strCaptionFallback;
};
