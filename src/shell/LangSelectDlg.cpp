/*
 * The language dialog lists the languages offered under the code page the program runs with, and
 * preselects the running one. OK writes the chosen code page to registry value 1. It tells the
 * user when the choice differs from the running page and warns when nothing could be stored.
 */
#include "shell/LangSelectDlg.h"
#include "platform/MessageBox.h"
#include "shell/LangSupportInfo.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/RegistryAccess.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

CLangSelectDlg::CLangSelectDlg(QWidget* parent, const CLangSupportInfo* info)
    : CDialog(276, parent), m_pInfo(info ? info : &GetLangSupportInfo())
{
    SetCaption(QStringLiteral("Language"));
    m_combo = NewControl<QComboBox>(1297);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_combo);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CLangSelectDlg::~CLangSelectDlg() = default;

BOOL CLangSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_combo->clear();
    const unsigned current = static_cast<unsigned>(AfxGetRvSuiteApp().GetCodePage());
    const int count = m_pInfo->GetLanguageCount(current);
    for (int i = 0; i < count; ++i) {
        QString name;
        int cp = 0;
        // An entry that GetLanguageAt cannot give is left out, so combo positions need not match
        // the list's indexes.
        if (m_pInfo->GetLanguageAt(current, i, name, cp) != 0)
            continue;
        m_combo->addItem(name, cp);
        if (static_cast<unsigned>(cp) == current)
            m_combo->setCurrentIndex(m_combo->count() - 1);
    }
    // With no current match the first entry is chosen; an empty list leaves the index at -1.
    if (m_combo->currentIndex() < 0 && m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
    return TRUE;
}

void CLangSelectDlg::OnOK()
{
    const int index = m_combo->currentIndex();
    // -1 stands for nothing chosen. Listed code pages come from ParseDecimal capped at 0x7FFFFFFF,
    // so none of them is negative and none can be taken for -1.
    const int cp = index < 0 ? -1 : m_combo->itemData(index).toInt();
    if (cp != -1) {
        const DWORD value = static_cast<DWORD>(cp);
        // A zero result from Write counts as stored.
        if (CRegistryAccess().Write(1, &value, sizeof value) == 0) {
            // Choosing the language already running closes the dialog without a message.
            if (cp != AfxGetRvSuiteApp().GetCodePage())
                AfxMessageBox(3090, MB_OK | MB_ICONINFORMATION);
            EndDialog(IDOK);
            return;
        }
    }
    // Reached when nothing is chosen or the write fails; the dialog still ends with IDOK.
    AfxMessageBox(3091, MB_OK | MB_ICONWARNING);
    EndDialog(IDOK);
}
