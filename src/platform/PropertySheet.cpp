/*
 * Builds the wizard dialog: a stack of pages above a sunken line and the Back, Next, Finish and
 * Cancel row, with the three wizard buttons routed to Step and OnWizardFinish. OnInitDialog makes
 * every page's controls, fixes the stack's minimum size, and shows the start page. SetActivePage
 * initialises a page on its first show in each run. m_pages holds pointers the caller owns; an
 * entry is set to null when its page is destroyed. DoModal clears each page's created flag so the
 * next run initialises the pages again.
 */
#include "platform/PropertySheet.h"

#include <QFrame>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The wizard buttons' texts live with the framework's dialogs.
constexpr int kFrameworkSheet = 0;
} // namespace

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, UINT iSelectPage)
    : CDialog(kFrameworkSheet, parent), m_strCaption(caption), m_nStartPage(static_cast<int>(iSelectPage))
{
    setWindowTitle(caption);
    m_stack = new QStackedWidget(this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_back = NewButton(ID_WIZBACK, QStringLiteral("< Back"));
    m_next = NewButton(ID_WIZNEXT, QStringLiteral("Next >"));
    m_finish = NewButton(ID_WIZFINISH, QStringLiteral("Finish"));
    QPushButton* cancel = NewButton(IDCANCEL, QStringLiteral("Cancel"));
    connect(m_back, &QPushButton::clicked, this, [this] { OnWizardBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { OnWizardNext(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { OnWizardFinish(); });
    // Finish starts hidden; SetWizardButtons decides whether Next or Finish is shown.
    m_finish->hide();

    auto* box = new QVBoxLayout(this);
    box->addWidget(m_stack, 1);
    box->addWidget(line);
    box->addLayout(ButtonRow({m_back, m_next, m_finish, cancel}));
}

CPropertySheet::~CPropertySheet()
{
    // The pages belong to the caller; they must not die with the stack.
    for (CPropertyPage* page : m_pages)
        if (page && page->parent() == m_stack) {
            m_stack->removeWidget(page);
            page->setParent(nullptr);
        }
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_pSheet = this;
    m_stack->addWidget(page);
    page->setWindowFlags(Qt::Widget);
    m_pages.push_back(page);
    // A page removed by its own destruction must not be touched later.
    connect(page, &QObject::destroyed, this, [this, page] {
        for (CPropertyPage*& p : m_pages)
            if (p == page)
                p = nullptr;
    });
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // Any out-of-range index, including -1 when no page is active, gives null.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return FALSE;
    m_nActive = index;
    // Create makes the controls (a no-op once they exist) and then calls OnInitDialog; this
    // happens on the page's first show in each run.
    if (!page->IsCreated())
        page->Create();
    m_stack->setCurrentWidget(page);
    ShowCaption();
    page->OnSetActive();
    return TRUE;
}

void CPropertySheet::SetWizardButtons(DWORD flags)
{
    m_back->setEnabled((flags & PSWIZB_BACK) != 0);
    // For example, PSWIZB_BACK | PSWIZB_DISABLEDFINISH (0x9) enables Back, hides Next, and shows
    // Finish disabled.
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    // The last step's Finish takes the place of Next.
    m_next->setVisible(!finish);
    m_next->setEnabled(!finish && (flags & PSWIZB_NEXT) != 0);
    m_finish->setVisible(finish);
    m_finish->setEnabled((flags & PSWIZB_FINISH) != 0);
    // The default button follows whichever of Next and Finish is visible, so the platform's Enter
    // handling targets that one.
    m_next->setDefault(!finish);
    m_finish->setDefault(finish);
}

int CPropertySheet::DoModal()
{
    const int result = CDialog::DoModal();
    // OnDestroy runs after every run, whether it was finished or cancelled.
    OnDestroy();
    // A later run makes the pages again.
    for (CPropertyPage* page : m_pages)
        if (page)
            page->m_bCreated = false;
    m_nActive = -1;
    return result;
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The sheet takes the size of its largest page once, so it keeps its size
    // from step to step.
    for (CPropertyPage* page : m_pages)
        if (page)
            page->MakeControls();
    // The stack's size hint covers every page it holds, so its minimum becomes the largest page's
    // size.
    m_stack->setMinimumSize(m_stack->sizeHint());
    SetWizardButtons(PSWIZB_NEXT);
    // A start index outside the pages falls back to the first page.
    SetActivePage(m_nStartPage >= 0 && m_nStartPage < GetPageCount() ? m_nStartPage : 0);
    return TRUE;
}

void CPropertySheet::Step(int delta)
{
    CPropertyPage* page = GetActivePage();
    // With no neighbour in that direction (Back on the first page), no page is asked and nothing
    // happens.
    if (!page || !GetPage(m_nActive + delta))
        return;
    // Only -1 keeps the page; any other answer moves exactly one step.
    if ((delta < 0 ? page->OnWizardBack() : page->OnWizardNext()) == -1)
        return;
    if (!page->OnKillActive())
        return;
    SetActivePage(m_nActive + delta);
}

void CPropertySheet::OnWizardBack() { Step(-1); }

void CPropertySheet::OnWizardNext() { Step(1); }

void CPropertySheet::OnWizardFinish()
{
    CPropertyPage* page = GetActivePage();
    // The page takes and checks its controls (OnKillActive) before it is asked to finish; either
    // refusal keeps the wizard open.
    if (!page || !page->OnKillActive() || !page->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

void CPropertySheet::OnOK()
{
    // isVisibleTo(this) judges visibility relative to the sheet, not the screen, so Enter picks
    // the button the current step shows.
    if (m_finish->isVisibleTo(this) && m_finish->isEnabled())
        OnWizardFinish();
    else if (m_next->isVisibleTo(this) && m_next->isEnabled())
        OnWizardNext();
}

void CPropertySheet::ShowCaption()
{
    const CPropertyPage* page = GetActivePage();
    const QString caption = page ? page->GetCaption() : QString();
    // A page with no caption leaves the sheet's own caption in the title bar.
    setWindowTitle(caption.isEmpty() ? m_strCaption : caption);
}
