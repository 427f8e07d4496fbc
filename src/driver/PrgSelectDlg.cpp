/*
 * Offers the program numbers of a directory reply in a combo box. DDX_CBString carries the combo's
 * text to and from m_strPrgNo.
 */
#include "driver/PrgSelectDlg.h"

#include "platform/DataExchange.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CPrgSelectDlg::CPrgSelectDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Select program number"));
    auto* combo = NewControl<QComboBox>(1129);
    combo->setMinimumWidth(120);
    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel(-1, QStringLiteral("Program number :")), 0, 0);
    grid->addWidget(combo, 0, 1);
    grid->addWidget(NewLabel(-2, QStringLiteral("Explanation :")), 1, 0);
    grid->addWidget(NewLabel(1103, QStringLiteral("Select the program number.")), 1, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

void CPrgSelectDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, 1129, m_cbPrg);
    DDX_CBString(pDX, 1129, m_strPrgNo);
}

BOOL CPrgSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cbPrg->clear();
    GetDlgItem(IDOK)->setEnabled(true);
    // A text of five characters or fewer is taken as holding no programs.
    if (m_strPrgList.size() > 5) {
        // The first word is the directory's header; then one word per program.
        const qsizetype blank = m_strPrgList.indexOf(u' ');
        const QString rest = blank < 0 ? QString() : m_strPrgList.mid(blank + 1);
        // For example, "HDR 10  20" lists "10" and "20". Runs of spaces give no empty items, and a
        // text without a space lists nothing.
        for (const QString& word : rest.split(u' ', Qt::SkipEmptyParts))
            m_cbPrg->addItem(word);
    }
    // With no programs, item 4198 stands in the list and OK is disabled, so no number can be
    // confirmed.
    if (m_cbPrg->count() == 0) {
        m_cbPrg->addItem(LoadStringId(4198));
        GetDlgItem(IDOK)->setEnabled(false);
    }
    m_cbPrg->setCurrentIndex(0);
    return TRUE;
}
