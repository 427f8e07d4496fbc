/*
 * Builds the rewrite-confirmation dialog. It has four buttons, three of which end it with their
 * own result codes through the handlers connected here. Two initially empty labels show the
 * program number and the memo through DoDataExchange.
 */
#include "editdata/SaveChkDlg.h"

#include "platform/DataExchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSaveChkDlg::CSaveChkDlg(QWidget* parent) : CDialog(179, parent)
{
    SetCaption(QStringLiteral("Confirmation of program rewriting"));
    QPushButton* yes = NewButton(IDYES, QStringLiteral("Yes(&Y)"));
    QPushButton* all = NewButton(kRewriteAll, QStringLiteral("Rewriting all(&A)"));
    QPushButton* no = NewButton(IDNO, QStringLiteral("No(&N)"));
    QPushButton* cancel = NewButton(IDCANCEL, QStringLiteral("Cancel"));
    // Yes is the default button, so Enter answers Yes.
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, [this] { OnYes(); });
    connect(all, &QPushButton::clicked, this, [this] { OnRewriteAll(); });
    connect(no, &QPushButton::clicked, this, [this] { OnNo(); });

    auto* box = new QVBoxLayout(this);
    box->addWidget(NewLabel(-1, QStringLiteral(
        "This program number is already registered in ROTIVEN.\n\n Does it rewrite to the new program?")));
    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel(-2, QStringLiteral("Program number :")), 0, 0);
    grid->addWidget(NewLabel(1063, QString()), 0, 1);
    grid->addWidget(NewLabel(-3, QStringLiteral("Memo :")), 1, 0);
    grid->addWidget(NewLabel(1064, QString()), 1, 1);
    box->addLayout(grid);
    box->addLayout(ButtonRow({yes, all, no, cancel}));
}

CSaveChkDlg::~CSaveChkDlg() = default;

// The number and memo labels are created with no text and get it only through this exchange, so
// m_strNumber and m_strMemo must be set before the dialog runs.
void CSaveChkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1064, m_strMemo);
    DDX_Text(pDX, 1063, m_strNumber);
}
