/*
 * Builds the parameter wizard sheet around one model shared by its four pages. Opening first runs
 * the sheet's own setup, then Open reads the texts. Page 1 is then adjusted from the model's
 * flags, and the active page is refreshed. Destroying the sheet calls Close, which writes the
 * values back into texts and flags.
 */
#include "params/ParaSheet1.h"

#include "platform/DialogTexts.h"

namespace {
// The wizard's own texts sit with its buttons, under the framework sheet.
constexpr int kSheetTexts = 0;
// Text id of the title within the sheet's texts.
constexpr int kTitle = -1;
} // namespace

// Members are built in declaration order, so m_model exists before each page takes a reference to
// it.
CParaSheet1::CParaSheet1(const QString& title, CRvTypeSBookMng* typeMng, QWidget* parent, UINT iSelectPage)
    : CPropertySheet(title, parent, iSelectPage),
      m_model(typeMng),
      m_page1(m_model),
      m_page2(m_model),
      m_pageIO(m_model),
      m_page4(m_model)
{
    // The steps run 1, 2, I/O, filter.
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_pageIO);
    AddPage(&m_page4);
}

CParaSheet1::~CParaSheet1() = default;

QString CParaSheet1::Title() { return DialogText(kSheetTexts, kTitle, QStringLiteral("Parameter setting")); }

BOOL CParaSheet1::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    m_model.Open();
    m_page1.EnableHomeOffset(m_model.m_nStoreFlag[3] == 1);
    if (m_model.m_bInfinity)
        m_page1.ShowInfinity(true);
    // Reloads the active page's controls from the values Open has just produced.
    if (CPropertyPage* page = GetActivePage())
        page->UpdateData(FALSE);
    return result;
}

void CParaSheet1::OnDestroy() { m_model.Close(); }
