/*
 * Builds and drives the tuning status page: an Update button, an update-time line and two group
 * boxes of label rows made from the constant tables below, each widget named from its id so it can
 * be found again by name. Update asks CTuningStatusReader to read the driver's tuning status for
 * the document, then writes each returned text into the label with that id. The gain and filter
 * adjustment status lines stay hidden until a reading says to show them. Driver exchanges happen
 * only when CDriverHold allows them, and the first identification also needs the offline flag to
 * be 0.
 */
#include "waveform/RvThuningView.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "platform/Dialog.h"
#include "platform/DialogTexts.h"
#include "shell/MainFrame.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "waveform/RvThuningDoc.h"
#include "waveform/TuningStatusReader.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One grid row: a label id with its text, an optional value label, and an optional unit label with
// its text; each id also selects that widget's dialog text.
struct Row {
    int label;
    int value;   // 0: a caption line without a value
    int unit;    // 0: no unit
    const char* text;
    const char* unitText;
};

constexpr Row kGainRows[] = {
    {1580, 1581, 0, "Gain 1 (response)", nullptr},
    {1582, 1583, 0, "Gain 2 (load inertia moment)", nullptr},
    {1584, 1585, 0, "Gain adjustment status", nullptr},
    {1586, 1587, 0, "PRM80  Integral gain", nullptr},
    {1589, 1588, 0, "PRM81  Proportional gain", nullptr},
    {1590, 1591, 0, "PRM82  Differential gain", nullptr},
    {1592, 1593, 0, "PRM87  Auto tuning torque", nullptr},
    {1595, 1596, 1597, "PRM88  Auto tuning measurement start speed", "P/ms"},
    {1598, 1599, 1600, "PRM89  Auto tuning measurement end speed", "P/ms"},
};

// The first row is a caption alone; the four rows with labels 1603 to 1610 are set in by one
// column by the group builder.
constexpr Row kFilterRows[] = {
    {1602, 0, 0, "PRM66  Filter switch state", nullptr},
    {1603, 1604, 0, "Low-pass 1", nullptr},
    {1605, 1606, 0, "Low-pass 2", nullptr},
    {1607, 1608, 0, "Notch 1", nullptr},
    {1609, 1610, 0, "Notch 2", nullptr},
    {1611, 1612, 0, "Filter adjustment status", nullptr},
    {1613, 1614, 1615, "PRM62  Low-pass filter 1", "Hz"},
    {1616, 1617, 1618, "PRM63  Low-pass filter 2", "Hz"},
    {1619, 1620, 1621, "PRM64  Notch filter 1", "Hz"},
    {1622, 1623, 1624, "PRM65  Notch filter 2", "Hz"},
    {1625, 1626, 0, "PRM70  Q value of notch filter 1", nullptr},
    {1627, 1628, 0, "PRM71  Q value of notch filter 2", nullptr},
};

} // namespace

CRvThuningView::CRvThuningView(QWidget* parent) : CView(parent)
{
    // Every label is named from its id, which is how Label() and IsShown() find it later.
    auto label = [this](int id, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(DlgItemObjectName(id));
        return l;
    };
    auto group = [&](int id, const char* title, const Row* rows, int count) {
        auto* box = new QGroupBox(DialogText(IDD, id, QString::fromUtf8(title)), this);
        box->setObjectName(DlgItemObjectName(id));
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(16);
        for (int i = 0; i < count; ++i) {
            const Row& r = rows[i];
            // Sub-items of the filter switch line are set in.
            const int column = r.label >= 1603 && r.label <= 1610 ? 1 : 0;
            // Label 1603 starts at column 1 and spans one column; label 1580 starts at column 0
            // and spans two. Both end before the value column 2 and the unit column 3.
            grid->addWidget(label(r.label, DialogText(IDD, r.label, QString::fromUtf8(r.text))), i, column, 1,
                            2 - column);
            if (r.value) {
                QLabel* value = label(r.value, QString());
                value->setMinimumWidth(90);
                value->setTextInteractionFlags(Qt::TextSelectableByMouse);
                grid->addWidget(value, i, 2);
            }
            if (r.unit)
                grid->addWidget(label(r.unit, DialogText(IDD, r.unit, QString::fromUtf8(r.unitText))), i, 3);
        }
        // Column 0 is the indent for sub-items; column 4 takes any spare width so the rows stay
        // packed to the left.
        grid->setColumnMinimumWidth(0, 16);
        grid->setColumnStretch(4, 1);
        return box;
    };

    auto* top = new QHBoxLayout;
    auto* update = new QPushButton(DialogText(IDD, 1577, QStringLiteral("Update")), this);
    update->setObjectName(DlgItemObjectName(1577));
    connect(update, &QPushButton::clicked, this, [this] { OnUpdateStatus(); });
    top->addWidget(update);
    top->addSpacing(24);
    top->addWidget(label(1578, DialogText(IDD, 1578, QStringLiteral("Updated   "))));
    top->addWidget(label(1579, QString()));
    top->addStretch(1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(group(1594, "Gain setting", kGainRows, int(std::size(kGainRows))), 0, Qt::AlignTop);
    groups->addWidget(group(1601, "Anti-vibration filter setting", kFilterRows, int(std::size(kFilterRows))), 0,
                      Qt::AlignTop);
    groups->addStretch(1);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 12, 16, 12);
    box->addLayout(top);
    box->addLayout(groups);
    box->addStretch(1);

    // Runs after both groups exist, because ShowStatusLines uses the four status labels without a
    // null check.
    ShowStatusLines(false, false);
}

void CRvThuningView::paintEvent(QPaintEvent* event)
{
    // Theme mode 2 keeps the default background; every other mode paints the page white.
    if (AfxGetRvSuiteApp().GetThemeMode() != 2) {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
}

CRvThuningDoc* CRvThuningView::GetThuningDoc() const
{
    // Null when the window has no document or its tuning sub-document is not a CRvThuningDoc.
    return GetDocument() ? dynamic_cast<CRvThuningDoc*>(GetDocument()->m_subDocs.Tuning()) : nullptr;
}

QLabel* CRvThuningView::Label(int id) const { return findChild<QLabel*>(DlgItemObjectName(id)); }

QString CRvThuningView::ValueText(int id) const
{
    const QLabel* l = Label(id);
    return l ? l->text() : QString();
}

bool CRvThuningView::IsShown(int id) const
{
    // False for an id with no widget; isHidden reflects only this widget's own hidden state, not
    // its parents'.
    const QWidget* w = findChild<QWidget*>(DlgItemObjectName(id));
    return w && !w->isHidden();
}

void CRvThuningView::ShowStatusLines(bool gain, bool filter)
{
    for (int id : {1584, 1585})
        Label(id)->setVisible(gain);
    for (int id : {1611, 1612})
        Label(id)->setVisible(filter);
}

void CRvThuningView::OnInitialUpdate()
{
    ShowStatusLines(false, false);
    CRvThuningDoc* doc = GetThuningDoc();
    // Not while a run or another window's operation has the driver.
    if (doc && GetRvDocManager()->GetOfflineFlag() == 0 && CDriverHold::MayExchange(this))
        CTuningStatusReader::IdentifyDriver(GetCommDlg(), *doc, GetDocument());
}

void CRvThuningView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        if (CMainFrame* main = GetMainFrame())
            if (CRvThuningDoc* doc = GetThuningDoc())
                main->SetPaneText(1, doc->m_strDriverType);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CRvThuningView::OnUpdateStatus()
{
    CRvThuningDoc* doc = GetThuningDoc();
    if (!doc || !CDriverHold::CheckExchange(this))
        return;
    // Values are cleared and status lines hidden first, so anything the reader does not return
    // stays empty after the update.
    for (int id : CTuningStatusReader::kValueIds)
        Label(id)->clear();
    ShowStatusLines(false, false);

    CTuningStatusReader::Result result;
    CTuningStatusReader::Update(GetCommDlg(), *doc, GetDocument(), result);
    // Ids in the result that have no matching label are skipped.
    for (const auto& [id, text] : result.values)
        if (QLabel* l = Label(id))
            l->setText(text);
    ShowStatusLines(result.gainStatusShown, result.filterStatusShown);
}
