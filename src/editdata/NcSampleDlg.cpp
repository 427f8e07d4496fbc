/*
 * Offers the built-in sample programs in a list. OnInitDialog fills the list with names loaded
 * from the string ids that start at kFirstName and selects the first row. The data exchange reads
 * the chosen row into m_nSample, and OnOK keeps that row's name in m_strSample. The program texts
 * come from SampleText, already in CR LF edit form.
 */
#include "editdata/NcSampleDlg.h"

#include "platform/DataExchange.h"
#include "platform/StringTable.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr UINT kFirstName = 4146;

// Indexed like the list rows: row i shows SampleName(i) and stands for kSamples[i]. The compiler
// refuses more entries than kSampleCount.
const char* const kSamples[CNcSampleDlg::kSampleCount] = {
    "N1G90G105G11;\r\nN2A180F1.5;\r\nN3M30;\r\n",
    "N1G90.1G105G11;\r\nN2A90F1.5;\r\nN3M30;\r\n",
    "N1G91.1G105G11;\r\nN2A90F1;\r\nN3M30;\r\n",
    "N1G90.1G104G11;\r\nN2A270336F2;\r\nN3M30;\r\n",
    "N1G105;\r\nN2G08P1;\r\nN3G09P0.5;\r\nN4G07A10;\r\nN5M30;\r\n",
    "N1G90G105G10;\r\nN2A271.23F30;\r\nN3M30;\r\n",
    "N1G90.1G105G11;\r\nN2A90F1;\r\nN3G4P0.2;\r\nN4G12P0;\r\nN5M30;\r\n",
    "N1G101A5;\r\nN2G11;\r\nN3G91A0F1;\r\nN4M70;\r\nN5M0;\r\nN6G91.1A1F1;\r\nN7M70;\r\nN8M0;\r\nN9J6;\r\nN10M30;\r\n",
    "N1G90.1G105G11;\r\nN2M69;\r\nN3A-70F0.5;\r\nN4G4P0.1;\r\nN5M68;\r\nN6M20;\r\nN7M30;\r\n",
};

} // namespace

CNcSampleDlg::CNcSampleDlg(QWidget* parent) : CDialog(181, parent)
{
    SetCaption(QStringLiteral("Select sample program "));
    m_lbSamples = NewControl<QListWidget>(1057);
    auto* box = new QVBoxLayout(this);
    box->addWidget(NewLabel(-1, QStringLiteral("Select the sample")));
    box->addWidget(m_lbSamples);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CNcSampleDlg::~CNcSampleDlg() = default;

QString CNcSampleDlg::SampleText(int index)
{
    if (index < 0 || index >= kSampleCount)
        return {};
    // Latin-1 is enough, since the texts use only ASCII characters.
    return QString::fromLatin1(kSamples[index]);
}

QString CNcSampleDlg::SampleName(int index)
{
    // Unlike SampleText, this has no range check: any index goes to the string table.
    return LoadStringId(kFirstName + static_cast<UINT>(index));
}

void CNcSampleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_LBIndex(pDX, 1057, m_nSample);
}

BOOL CNcSampleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_lbSamples->clear();
    int widest = 0;
    for (int i = 0; i < kSampleCount; ++i) {
        m_lbSamples->addItem(SampleName(i));
        widest = std::max(widest, m_lbSamples->fontMetrics().horizontalAdvance(SampleName(i)));
    }
    // Every sample name shows whole, without scrolling sideways.
    m_lbSamples->setMinimumWidth(widest + 2 * m_lbSamples->frameWidth() + m_lbSamples->verticalScrollBar()->sizeHint().width() + 12);
    m_lbSamples->setCurrentRow(0);
    return TRUE;
}

void CNcSampleDlg::OnOK()
{
    // Only a row that is really selected is taken; otherwise m_strSample keeps its earlier value.
    if (QListWidgetItem* item = m_lbSamples->currentItem(); item && item->isSelected())
        m_strSample = item->text();
    CDialog::OnOK();
}
