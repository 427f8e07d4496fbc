/*
 * Lets the user pick programs to store from a multi-select list. OnInitDialog turns the
 * ';'-terminated m_strList into list entries and then empties it. OnOK rebuilds m_strList from the
 * selected entries in list order, and it closes the dialog only when at least one entry is chosen.
 * With nothing offered, the list shows a single message entry, and the list, Select all and OK are
 * disabled.
 */
#include "editdata/SaveToRvDlg.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

CSaveToRvDlg::CSaveToRvDlg(QWidget* parent) : CDialog(178, parent)
{
    SetCaption(QStringLiteral("Program storage into ROTIVEN"));
    m_listPrograms = NewControl<QListWidget>(1302);
    m_listPrograms->setSelectionMode(QAbstractItemView::MultiSelection);
    QPushButton* ok = NewButton(IDOK, QStringLiteral("OK"));
    QPushButton* cancel = NewButton(IDCANCEL, QStringLiteral("Cancel"));
    QPushButton* all = NewButton(1306, QStringLiteral("Select all(&A)"));
    connect(all, &QPushButton::clicked, this, [this] { OnSelectAll(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_listPrograms, 0, 0, 4, 2);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(cancel, 1, 2);
    grid->addWidget(all, 2, 2);
    grid->setRowStretch(3, 1);
    grid->addWidget(NewLabel(-1, QStringLiteral("Explanation :")), 4, 0);
    grid->addWidget(NewLabel(-2, QStringLiteral("Select program to store.")), 4, 1, 1, 2);
}

CSaveToRvDlg::~CSaveToRvDlg() = default;

BOOL CSaveToRvDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_listPrograms->clear();
    const bool empty = m_strList.isEmpty();
    m_listPrograms->setEnabled(!empty);
    GetDlgItem(1306)->setEnabled(!empty);
    GetDlgItem(IDOK)->setEnabled(!empty);
    if (empty) {
        m_listPrograms->addItem(LoadStringId(4199));
    } else {
        // Every entry ends with ';'.
        QStringList entries = m_strList.split(u';');
        // Splitting leaves an empty piece after the final ';', which is dropped here, so "P1;P2;"
        // gives the entries "P1" and "P2".
        entries.removeLast();
        m_listPrograms->addItems(entries);
    }
    // Emptied here so that after OK, m_strList holds only what OnOK put back.
    m_strList.clear();
    return TRUE;
}

void CSaveToRvDlg::OnSelectAll()
{
    m_listPrograms->selectAll();
}

void CSaveToRvDlg::OnOK()
{
    m_strList.clear();
    for (int i = 0; i < m_listPrograms->count(); ++i) {
        QListWidgetItem* item = m_listPrograms->item(i);
        if (item->isSelected())
            m_strList += item->text() + QStringLiteral(";");
    }
    if (!m_strList.isEmpty()) {
        EndDialog(IDOK);
        return;
    }
    // With no selection, a warning is shown and the dialog stays open.
    RvMessageBoxId(this, 3019, LoadStringId(3019), QString(), MB_ICONWARNING);
}
