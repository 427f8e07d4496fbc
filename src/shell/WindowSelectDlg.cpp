/*
 * The dialog builds a single-choice list of window titles with OK and Cancel. Init fills it from
 * m_titles and preselects m_nSelected; OK stores the current row there.
 */
#include "shell/WindowSelectDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CWindowSelectDlg::CWindowSelectDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Select Window"));
    m_list = NewControl<QListWidget>(IDC_WINDOW_LIST);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* box = new QVBoxLayout(this);
    box->addWidget(NewLabel(-1, QStringLiteral("Select the window to show:")));
    box->addWidget(m_list);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
    // A double click chooses the window at once.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

CWindowSelectDlg::~CWindowSelectDlg() = default;

BOOL CWindowSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Clearing first keeps a repeated init from listing the titles twice.
    m_list->clear();
    m_list->addItems(m_titles);
    // An out-of-range index such as -1 leaves no row preselected.
    if (m_nSelected >= 0 && m_nSelected < m_list->count())
        m_list->setCurrentRow(m_nSelected);
    return TRUE;
}

void CWindowSelectDlg::OnOK()
{
    // currentRow is -1 when no row is current, so OK can hand back -1.
    m_nSelected = m_list->currentRow();
    EndDialog(IDOK);
}
