/*
 * Reuses the storage grid with its own title, header and note. SetConvertRow records each
 * parameter's name id, in-use flag and conversion result, ThirdCell turns the result into the
 * third column, and rows are not coloured.
 */
#include "editdata/ParamChgDlg.h"

#include "platform/StringTable.h"

#include <QPlainTextEdit>

CParamChgDlg::CParamChgDlg(QWidget* parent) : CParamSaveDlg(parent) {}

CParamChgDlg::~CParamChgDlg() = default;

void CParamChgDlg::SetConvertRow(const int* number, const int* nameId, const int* inUse, std::int16_t result)
{
    const int n = *number;
    // Numbers outside 1..120 are ignored, as in the storage rows.
    if (n < 1 || n > 120)
        return;
    m_nNameId[n] = *nameId;
    m_bInUse[n] = *inUse;
    m_nResult[n] = result;
}

QString CParamChgDlg::ThirdCell(int number) const
{
    switch (m_nResult[number]) {
    case 0: return QStringLiteral("OK");
    case 1: return QStringLiteral("NG");
    case 2: return QStringLiteral("N/A");
    // Any other result shows an empty cell.
    default: return QString();
    }
}

BOOL CParamChgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowTitle(LoadStringId(4838));
    // The cancel button is hidden, leaving OK.
    m_cancel->hide();
    SetUpGrid(4839);
    m_note->setPlainText(LoadStringId(4837));
    FillRows();
    return TRUE;
}
