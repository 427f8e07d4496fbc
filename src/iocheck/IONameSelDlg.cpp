/*
 * A dialog that picks up to m_nMaxSelect of 32 signal names and a view mode. m_dwMask carries the
 * choice in and out: OnInitDialog reads the names from the driver and selects the rows of the
 * mask. Each selection change then rebuilds the mask from the list and refills the second list
 * with the chosen names. OnOK takes the mask a last time, and DoDataExchange ties m_nViewMode to
 * the radios.
 */
#include "iocheck/IONameSelDlg.h"

#include "platform/DataExchange.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

CIONameSelDlg::CIONameSelDlg(CMSCommDlg* link, std::int16_t typeCode, QWidget* parent)
    : CDialog(IDD, parent), m_pLink(link)
{
    m_typeMng.SetType(typeCode);
    SetCaption(QStringLiteral("I/O Name Select"));
    m_list = NewControl<QListWidget>(IDC_NAMES);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setMinimumSize(340, 360);
    m_selected = NewControl<QListWidget>(IDC_SELECTED);
    m_selected->setSelectionMode(QAbstractItemView::NoSelection);
    m_selected->setMinimumSize(260, 360);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelChange(); });

    auto* frame = new QGroupBox(Text(-1, QStringLiteral("View")), this);
    auto* radios = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(this);
    // The radios are made normal first, then real-time: the order the radio exchange in
    // DoDataExchange counts from IDC_NORMAL_VIEW.
    for (int id : {int(IDC_NORMAL_VIEW), int(IDC_REAL_TIME_VIEW)}) {
        auto* radio = NewControl<QRadioButton>(id);
        radio->setText(Text(id, id == IDC_NORMAL_VIEW ? QStringLiteral("Normal I/O View Mode")
                                                      : QStringLiteral("Real Time I/O View Mode")));
        group->addButton(radio);
        radios->addWidget(radio);
    }

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_list, 3);
    lists->addWidget(m_selected, 2);
    auto* box = new QVBoxLayout(this);
    box->addLayout(lists);
    box->addWidget(frame);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CIONameSelDlg::~CIONameSelDlg() = default;

// Duplicates count once, the lowest rows win and rows outside 0 to 31 are skipped without using up
// the cap. With rows {5, 2, 2, 40}, most 2 gives 0x24 and most 1 gives 0x4.
std::uint32_t CIONameSelDlg::MaskFromRows(std::vector<int> rows, int most)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::uint32_t mask = 0;
    int taken = 0;
    for (int row : rows) {
        if (taken >= most)
            break;
        if (row >= 0 && row < 32) {
            mask |= 1u << row;
            ++taken;
        }
    }
    return mask;
}

std::uint32_t CIONameSelDlg::SelectedMask() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            rows.push_back(i);
    return MaskFromRows(std::move(rows), m_nMaxSelect);
}

void CIONameSelDlg::FillSelected()
{
    m_selected->clear();
    // Names appear in bit order and stop at m_nMaxSelect entries, the same cap SelectedMask
    // applies.
    for (int i = 0; i < 32 && m_selected->count() < m_nMaxSelect; ++i)
        if (m_dwMask & (1u << i))
            m_selected->addItem(m_names[i]);
}

BOOL CIONameSelDlg::OnInitDialog()
{
    // The driver is asked for the parameters that decide the names.
    m_typeMng.ReadIoAssignment(m_pLink, m_names, 1);
    {
        // Without the blocker every setSelected would run OnSelChange and overwrite m_dwMask with
        // the part selected so far.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const QString& name : m_names)
            m_list->addItem(name);
        for (int i = 0; i < 32; ++i)
            m_list->item(i)->setSelected((m_dwMask & (1u << i)) != 0);
    }
    FillSelected();
    return CDialog::OnInitDialog();
}

void CIONameSelDlg::OnSelChange()
{
    // Rows past the cap never reach m_dwMask or the second list, though they may stay highlighted
    // in the first.
    m_dwMask = SelectedMask();
    FillSelected();
}

void CIONameSelDlg::OnOK()
{
    m_dwMask = SelectedMask();
    CDialog::OnOK();
}

void CIONameSelDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_NORMAL_VIEW, m_nViewMode);
}
