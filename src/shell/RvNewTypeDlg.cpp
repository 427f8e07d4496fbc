/*
 * Runs the New dialog, which chooses between offline work with a driver type, online work through
 * a COM port, and opening files. The mode lives in g_newDialogMode: OnOffline and OnOnline set it,
 * and focusNextPrevChild reads it to choose the Tab order. OnInitDialog takes the control pointers
 * and must run before any handler. OnOK stores the type text and port for the caller through the
 * getters.
 */
#include "shell/RvNewTypeDlg.h"

#include "driver/ComPortList.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvAppCommands.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/Utilities.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Starts offline (1); OnInitDialog resets it to 1 every time the dialog opens.
int g_newDialogMode = 1;
}

int GetNewDialogMode() { return g_newDialogMode; }
void SetNewDialogMode(int mode) { g_newDialogMode = mode; }

CRvNewTypeDlg::CRvNewTypeDlg(const QList<CRvDocTemplate*>& templates, QWidget* parent)
    : CDialog(IDD, parent), m_templates(templates)
{
    SetCaption(QStringLiteral("New"));
    auto* offline = NewControl<QRadioButton>(1641);
    offline->setText(Text(1641, QStringLiteral("Run &offline")));
    // The radio buttons are not auto-exclusive, so a click on the checked one would clear it.
    // OnOffline and OnOnline therefore set both check states explicitly.
    offline->setAutoExclusive(false);
    auto* online = NewControl<QRadioButton>(1646);
    online->setText(Text(1646, QStringLiteral("Run o&nline")));
    online->setAutoExclusive(false);
    auto* type = NewControl<QComboBox>(1419);
    auto* port = NewControl<QComboBox>(1648);
    auto* open = NewButton(1644, QStringLiteral("Open file..."));
    connect(offline, &QRadioButton::clicked, this, [this] { OnOffline(); });
    connect(online, &QRadioButton::clicked, this, [this] { OnOnline(); });
    connect(open, &QPushButton::clicked, this, [this] { OnOpenFile(); });

    auto* offlineBox = new QGroupBox(this);
    offlineBox->setObjectName(DlgItemObjectName(1640));
    auto* offlineLayout = new QVBoxLayout(offlineBox);
    offlineLayout->addWidget(offline);
    auto* newBox = new QGroupBox(Text(1642, QStringLiteral("Run a new document")), offlineBox);
    newBox->setObjectName(DlgItemObjectName(1642));
    auto* newLayout = new QHBoxLayout(newBox);
    QLabel* typeLabel = NewLabel(-1, QStringLiteral("Driver &type:"));
    typeLabel->setBuddy(type);
    newLayout->addWidget(typeLabel);
    newLayout->addWidget(type, 1);
    offlineLayout->addWidget(newBox);
    auto* openBox = new QGroupBox(Text(1643, QStringLiteral("Run by opening a file")), offlineBox);
    openBox->setObjectName(DlgItemObjectName(1643));
    auto* openLayout = new QHBoxLayout(openBox);
    openLayout->addWidget(open);
    openLayout->addStretch(1);
    offlineLayout->addWidget(openBox);

    auto* onlineBox = new QGroupBox(this);
    onlineBox->setObjectName(DlgItemObjectName(1645));
    auto* onlineLayout = new QGridLayout(onlineBox);
    onlineLayout->addWidget(online, 0, 0, 1, 2);
    QLabel* portLabel = NewLabel(1647, QStringLiteral("COM port:"));
    portLabel->setBuddy(port);
    onlineLayout->addWidget(portLabel, 1, 0);
    onlineLayout->addWidget(port, 1, 1);

    auto* box = new QVBoxLayout(this);
    box->addWidget(offlineBox);
    box->addWidget(onlineBox);
    box->addWidget(NewLabel(-2, QStringLiteral("Changing the desktop theme or the display scaling and text size is not supported.")));
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));

}

CRvNewTypeDlg::~CRvNewTypeDlg() = default;

BOOL CRvNewTypeDlg::OnInitDialog()
{
    m_pOffline = GetDlgItemAs<QRadioButton>(1641);
    m_pOnline = GetDlgItemAs<QRadioButton>(1646);
    m_pType = GetDlgItemAs<QComboBox>(1419);
    m_pPort = GetDlgItemAs<QComboBox>(1648);

    // Opens in offline mode: the type list and Open file are enabled, and the port list is
    // disabled.
    m_pOffline->setChecked(true);
    m_pOnline->setChecked(false);
    SetNewDialogMode(1);
    m_pType->setEnabled(true);
    GetDlgItem(1644)->setEnabled(true);
    m_pPort->setEnabled(false);
    GetDlgItem(IDOK)->setEnabled(true);

    m_pType->clear();
    // Each item's data is its row, matching kTypeIds; OnOK reads the row back through
    // currentIndex.
    for (int row = 0; row < 5; ++row)
        m_pType->addItem(LoadStringId(kTypeIds[row]), row);
    m_pType->setCurrentIndex(0);

    m_pPort->clear();
    // A failed or partial listing has any items it added cleared before the single placeholder
    // goes in.
    if (!FillPortList()) {
        m_pPort->clear();
        // Its item data is 0: with no port present the stored port becomes 0.
        m_pPort->addItem(LoadStringId(4855), 0);
        m_pPort->setCurrentIndex(0);
    }

    // With no templates, the dialog closes with -1 and skips the base initialisation. With exactly
    // one, it is chosen here; with several, m_pTemplate stays null.
    if (m_templates.isEmpty()) {
        EndDialog(-1);
        return TRUE;
    }
    if (m_templates.size() == 1)
        m_pTemplate = m_templates.front();
    return CDialog::OnInitDialog();
}

BOOL CRvNewTypeDlg::FillPortList()
{
    const ComPortListing listing = ReadComPortListing();
    // The port list is filled only from a listing that both opened and completed.
    if (!listing.opened || !listing.complete)
        return FALSE;
    int last = 0;
    // A nonzero result is treated as failure, and 0 is passed as the last port.
    if (LoadLastComPort(last) != 0)
        last = 0;
    // When AddComPortItems returns a negative value and items exist, the first item is selected.
    if (AddComPortItems(m_pPort, listing.ports, last) < 0 && m_pPort->count() > 0)
        m_pPort->setCurrentIndex(0);
    return TRUE;
}

void CRvNewTypeDlg::OnOffline()
{
    m_pOffline->setChecked(true);
    SetNewDialogMode(1);
    m_pOffline->setFocus();
    m_pType->setEnabled(true);
    GetDlgItem(1644)->setEnabled(true);
    m_pOnline->setChecked(false);
    m_pPort->setEnabled(false);
    // OK is re-enabled only in the placeholder case, because only OnOnline disables it, and only
    // then.
    if (m_pPort->count() > 0 && m_pPort->itemText(0) == LoadStringId(4855))
        GetDlgItem(IDOK)->setEnabled(true);
}

void CRvNewTypeDlg::OnOnline()
{
    m_pOffline->setChecked(false);
    SetNewDialogMode(0);
    m_pType->setEnabled(false);
    GetDlgItem(1644)->setEnabled(false);
    m_pOnline->setChecked(true);
    m_pOnline->setFocus();
    m_pPort->setEnabled(true);
    // Online with no port present has nothing to connect to, so OK is turned off.
    if (m_pPort->count() > 0 && m_pPort->itemText(0) == LoadStringId(4855))
        GetDlgItem(IDOK)->setEnabled(false);
}

void CRvNewTypeDlg::OnOK()
{
    // The type text is taken in either mode; a row outside 0 to 4 gives an empty type.
    const int row = m_pType->currentIndex();
    m_strType = row >= 0 && row < 5 ? LoadStringId(kTypeIds[row]) : QString();
    // String 5012 is stored as string 5004 for the caller.
    if (m_strType == LoadStringId(5012))
        m_strType = LoadStringId(5004);

    const int index = m_pPort->currentIndex();
    // The placeholder's data is 0, so port 0 is accepted and saved. With no selection, the port is
    // -1 and the warning is shown.
    const int port = index < 0 ? -1 : m_pPort->itemData(index).toInt();
    if (index >= 0 && port != -1) {
        m_nPort = port;
        if (SaveLastComPort(port) == 0) {
            EndDialog(IDOK);
            return;
        }
    }
    // On failure the warning appears but the dialog still closes with IDOK. If the port was
    // invalid, m_nPort keeps its earlier value.
    AfxMessageBox(4856, MB_ICONWARNING);
    EndDialog(IDOK);
}

void CRvNewTypeDlg::OnOpenFile()
{
    // The New command itself makes no document now.
    EndDialog(IDCANCEL);
    CRvSuiteApp& app = AfxGetRvSuiteApp();
    // The flag is set only while these files open and is cleared afterwards, even when the file
    // dialog is cancelled.
    app.SetOpenTextIntoNewFlag(1);
    CFileDialog dlg(TRUE, QString(), QString(), OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_ALLOWMULTISELECT | OFN_EXPLORER,
                    GetOpenFileFilter(), this);
    if (dlg.DoModal() == IDOK)
        for (const QString& path : dlg.GetPathNames())
            TheAppCommands().OpenDocumentFile(path);
    app.SetOpenTextIntoNewFlag(0);
}

bool CRvNewTypeDlg::focusNextPrevChild(bool next)
{
    // The dialog's own Tab order, by mode; a disabled OK is skipped.
    QList<QWidget*> cycle;
    // Offline the cycle is both radio buttons with the type list and Open file between them;
    // online it is the radio buttons and the port list. OK and Cancel end both.
    if (GetNewDialogMode() == 1)
        cycle = {GetDlgItem(1641), GetDlgItem(1419), GetDlgItem(1644), GetDlgItem(1646), GetDlgItem(IDOK),
                 GetDlgItem(IDCANCEL)};
    else
        cycle = {GetDlgItem(1641), GetDlgItem(1646), GetDlgItem(1648), GetDlgItem(IDOK), GetDlgItem(IDCANCEL)};
    QWidget* focus = focusWidget();
    const int at = static_cast<int>(cycle.indexOf(focus));
    // Focus outside the cycle, such as on a label or group box, uses Qt's default order.
    if (at < 0)
        return CDialog::focusNextPrevChild(next);
    const int n = static_cast<int>(cycle.size());
    int i = at;
    for (int step = 0; step < n; ++step) {
        // Adding n - 1 modulo n steps back one. For example, with 6 items, Shift+Tab from index 0
        // goes to 5 (Cancel); Tab from index 3 goes to OK, or to Cancel when OK is disabled.
        i = (i + (next ? 1 : n - 1)) % n;
        QWidget* w = cycle[i];
        if (w == GetDlgItem(IDOK) && !w->isEnabled())
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Reached only if every step was skipped; focus then stays where it was.
    return true;
}
