/*
 * Shows the result of comparing edit data with the driver on up to three tab pages (parameters,
 * programs, point table). The user can tick differing items and ask for them to be copied in a
 * chosen direction. The constructor builds all controls and the three pages once. OnInitDialog
 * picks the pages of m_nPageSet, fills each from m_pCompare, and restores the radios and the tab
 * kept from the last showing. OnCopy stores the ticks and ends with kCopyRequested, after which
 * BuildCopyList gives the list to copy; mouse moves over the dialog and its tracked controls drive
 * the hint box.
 */
#include "editdata/DiffResultDlg.h"

#include "editdata/DiffResultTabParameter.h"
#include "editdata/DiffResultTabPointTable.h"
#include "editdata/DiffResultTabProgram.h"
#include "platform/StringTable.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTemplate = 322;

enum ControlId {
    kUncheckAll = 2119,
    kCheckAll = 2139,
    kHint = 2140,
    kEditToDriver = 2141,
    kDriverToEdit = 2142,
    kCopyGroup = 2143,
    kTargetGroup = 2144,
    kDirectionGroup = 2145,
    kHintGroup = 2146,
    kTab = 2147,
    kClose = 2157,
    kRedLegend = 2158,
    kBlackLegend = 2159,
    kMismatchOnly = 2160,
    kShowAll = 2161,
    kCopy = 2164,
    kModeGroup = 2165,
};

// The hint of each control, looked for in this order.
struct Hint {
    int control;
    UINT text;
};
// Order matters: OnMouseMove takes the first visible control whose rectangle, grown by 2 pixels on
// each side, holds the pointer.
constexpr Hint kHints[] = {
    {kMismatchOnly, 6095}, {kShowAll, 6096},      {kCheckAll, 6091}, {kUncheckAll, 6092},
    {kEditToDriver, 6094}, {kDriverToEdit, 6093}, {kCopy, 6098},
};

// Tabs of each page set, left to right (0 parameters, 1 programs, 2 point table).
const std::vector<int>& PageKinds(int pageSet)
{
    // The index is the page set: 0 is all three pages, 1 programs and point table, 2 parameters
    // and point table, 3 parameters and programs, and 4 to 6 one page each.
    static const std::vector<int> sets[] = {{0, 1, 2}, {1, 2}, {0, 2}, {0, 1}, {0}, {1}, {2}};
    static const std::vector<int> none;
    // Any other set gives no pages, so the tab widget stays empty and no page is current.
    return pageSet >= 0 && pageSet < 7 ? sets[pageSet] : none;
}

bool IsEnterOrEscape(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

CDiffResultDlg::CDiffResultDlg(QWidget* parent) : CDialog(kTemplate, parent)
{
    SetCaption(QStringLiteral("比較結果"));
    m_tab = NewControl<QTabWidget>(kTab);
    m_paramPage = new CDiffResultTabParameter(this);
    m_programPage = new CDiffResultTabProgram(this);
    m_pointPage = new CDiffResultTabPointTable(this);
    // The pages are made once and hidden; only OnInitDialog puts those of the current page set
    // into the tab widget.
    for (DiffResultTab* page : {static_cast<DiffResultTab*>(m_paramPage), static_cast<DiffResultTab*>(m_programPage),
                                static_cast<DiffResultTab*>(m_pointPage)})
        page->hide();

    auto button = [this](int id, const QString& fallback) {
        QPushButton* b = NewButton(id, fallback);
        // Enter on a button does not press it here.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    auto radio = [this](QWidget* parent, int id, const QString& fallback) {
        auto* r = new QRadioButton(Text(id, fallback), parent);
        // Named by its id so the id-based calls below, such as CheckDlgButton and
        // IsDlgButtonChecked, can reach it.
        r->setObjectName(DlgItemObjectName(id));
        return r;
    };
    auto group = [this](int id, const QString& fallback) {
        auto* g = NewControl<QGroupBox>(id);
        g->setTitle(Text(id, fallback));
        return g;
    };

    QGroupBox* mode = group(kModeGroup, QStringLiteral("一覧表示切り替え"));
    QRadioButton* mismatchOnly = radio(mode, kMismatchOnly, QStringLiteral("一致しない比較結果のみを表示"));
    QRadioButton* showAll = radio(mode, kShowAll, QStringLiteral("全ての比較結果を表示"));
    auto* modeBox = new QVBoxLayout(mode);
    modeBox->addWidget(mismatchOnly);
    modeBox->addWidget(showAll);
    m_redLegend = NewLabel(kRedLegend, QStringLiteral("赤 ： 不一致データ"));
    QPalette red = m_redLegend->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_redLegend->setPalette(red);
    QLabel* blackLegend = NewLabel(kBlackLegend, QStringLiteral("黒 ： 一致データ"));
    auto* left = new QVBoxLayout;
    left->addWidget(mode);
    left->addWidget(m_redLegend);
    left->addWidget(blackLegend);
    left->addStretch(1);

    QGroupBox* copy = group(kCopyGroup, QStringLiteral("データのコピー"));
    QGroupBox* target = group(kTargetGroup, QStringLiteral("コピー対象"));
    // Moved into the copy group, where copyBox lays it out beside the direction group and the Copy
    // button.
    target->setParent(copy);
    QPushButton* checkAll = button(kCheckAll, QStringLiteral("全てチェック"));
    QPushButton* uncheckAll = button(kUncheckAll, QStringLiteral("全てのチェック解除"));
    auto* targetBox = new QVBoxLayout(target);
    targetBox->addWidget(checkAll);
    targetBox->addWidget(uncheckAll);
    QGroupBox* direction = group(kDirectionGroup, QStringLiteral("コピー方向"));
    direction->setParent(copy);
    QRadioButton* driverToEdit = radio(direction, kDriverToEdit, QStringLiteral("ドライバから編集データ"));
    QRadioButton* editToDriver = radio(direction, kEditToDriver, QStringLiteral("編集データからドライバ"));
    auto* directionBox = new QVBoxLayout(direction);
    directionBox->addWidget(driverToEdit);
    directionBox->addWidget(editToDriver);
    QPushButton* copyButton = button(kCopy, QStringLiteral("コピー"));
    copyButton->setParent(copy);
    auto* copyBox = new QHBoxLayout(copy);
    copyBox->addWidget(target);
    copyBox->addWidget(direction);
    copyBox->addWidget(copyButton, 0, Qt::AlignBottom);

    QGroupBox* hintGroup = group(kHintGroup, QStringLiteral("説明"));
    m_hint = new QPlainTextEdit(hintGroup);
    m_hint->setObjectName(DlgItemObjectName(kHint));
    m_hint->setReadOnly(true);
    m_hint->setFocusPolicy(Qt::NoFocus);
    // Fixed at five text lines, whatever the hint's length.
    m_hint->setFixedHeight(m_hint->fontMetrics().lineSpacing() * 5);
    // The hints' lines show unbroken; a longer sentence wraps.
    int widest = 0;
    for (const Hint& h : kHints) {
        const QString text = LoadStringId(h.text);
        // Only hints written on several lines set the width; a one-line hint is free to wrap.
        if (!text.contains(QStringLiteral("\r\n")))
            continue;
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            widest = std::max(widest, m_hint->fontMetrics().horizontalAdvance(line));
    }
    // The widest line plus the frame and document margin on both sides, plus 4 pixels to spare.
    // For example, a 300-pixel line with a 1-pixel frame and a 4-pixel margin needs 314.
    m_hint->setMinimumWidth(widest + 2 * (m_hint->frameWidth() + static_cast<int>(m_hint->document()->documentMargin())) + 4);
    auto* hintBox = new QVBoxLayout(hintGroup);
    hintBox->addWidget(m_hint);

    QPushButton* close = button(kClose, QStringLiteral("閉じる"));
    auto* hintColumn = new QVBoxLayout;
    hintColumn->addWidget(hintGroup, 1);
    hintColumn->addWidget(close, 0, Qt::AlignRight);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(left);
    bottom->addWidget(copy);
    bottom->addLayout(hintColumn, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_tab, 1);
    box->addLayout(bottom);
    resize(980, 680);

    // clear and addTab emit currentChanged during a rebuild; those signals are ignored, and
    // OnTabSelChange runs once when the rebuild ends.
    connect(m_tab, &QTabWidget::currentChanged, this, [this] {
        if (!m_bBuilding)
            OnTabSelChange();
    });
    connect(checkAll, &QPushButton::clicked, this, &CDiffResultDlg::OnCheckAll);
    connect(uncheckAll, &QPushButton::clicked, this, &CDiffResultDlg::OnUncheckAll);
    connect(mismatchOnly, &QRadioButton::clicked, this, &CDiffResultDlg::OnShowMode);
    connect(showAll, &QRadioButton::clicked, this, &CDiffResultDlg::OnShowMode);
    connect(copyButton, &QPushButton::clicked, this, &CDiffResultDlg::OnCopy);
    connect(close, &QPushButton::clicked, this, &CDiffResultDlg::OnClose);

    // Hints follow the pointer over the dialog and its controls.
    TrackMouse(this);
    for (QWidget* w : std::initializer_list<QWidget*>{mode, mismatchOnly, showAll, copy, target, direction, checkAll,
                                                      uncheckAll, driverToEdit, editToDriver, copyButton, hintGroup,
                                                      m_redLegend, blackLegend, close})
        TrackMouse(w);
}

CDiffResultDlg::~CDiffResultDlg() = default;

void CDiffResultDlg::TrackMouse(QWidget* widget)
{
    // Without tracking, moves arrive only while a mouse button is held.
    widget->setMouseTracking(true);
    // The dialog is not filtered through itself; its own moves come through mouseMoveEvent.
    if (widget != this)
        widget->installEventFilter(this);
}

int CDiffResultDlg::GetCopyKind() const
{
    // -1 when no tab is current, for example when the page set gave no pages.
    return m_pCurPage ? m_pCurPage->m_nPageKind : -1;
}

std::vector<DiffResultTab*> CDiffResultDlg::Pages() const
{
    std::vector<DiffResultTab*> pages;
    // Pages come out in the tab order of the page set.
    for (const int kind : PageKinds(m_nPageSet)) {
        if (kind == DiffResultTab::KindParameters)
            pages.push_back(m_paramPage);
        else if (kind == DiffResultTab::KindPrograms)
            pages.push_back(m_programPage);
        else
            pages.push_back(m_pointPage);
    }
    return pages;
}

int CDiffResultDlg::FillParamPage()
{
    if (!m_pCompare)
        return 0;
    const QString* edit = m_pCompare->GetEditParamTexts();
    const QString* driver = m_pCompare->GetDriverParamTexts();
    const int* marks = m_pCompare->GetParamMarks();
    // 0 when there is no comparison or any of its three arrays is missing; the page is then left
    // as it was.
    if (!edit || !driver || !marks)
        return 0;
    m_paramPage->Fill(edit, driver, marks, m_bMismatchOnly);
    return 1;
}

int CDiffResultDlg::FillProgramPage()
{
    if (!m_pCompare)
        return 0;
    int count = 0, segmentCount = 0;
    QString *editPrograms = nullptr, *editSegments = nullptr, *driverPrograms = nullptr, *driverSegments = nullptr;
    m_pCompare->GetEditProgramData(count, segmentCount, editPrograms, editSegments);
    m_pCompare->GetDriverProgramData(count, segmentCount, driverPrograms, driverSegments);
    const int* marks = m_pCompare->GetProgramMarks();
    if (!editPrograms || !editSegments || !driverPrograms || !driverSegments || !marks)
        return 0;
    m_programPage->Fill(editPrograms, editSegments, driverPrograms, driverSegments, marks, m_bMismatchOnly);
    return 1;
}

int CDiffResultDlg::FillPointPage()
{
    if (!m_pCompare)
        return 0;
    int editFlag = 0, driverFlag = 0, commonMark = -1;
    _STPOINTTBL *editCommon = nullptr, *editRows = nullptr, *driverCommon = nullptr, *driverRows = nullptr;
    int* rowMarks = nullptr;
    m_pCompare->GetEditPointTable(editFlag, editCommon, editRows);
    m_pCompare->GetDriverPointTable(driverFlag, driverCommon, driverRows);
    m_pCompare->GetPointTableMarks(commonMark, rowMarks);
    // Every table and the row marks must be present; the flags and the common mark are passed on
    // as read.
    if (!editCommon || !editRows || !driverCommon || !driverRows || !rowMarks)
        return 0;
    m_pointPage->Fill(editFlag, editCommon, editRows, driverFlag, driverCommon, driverRows, commonMark, rowMarks,
                      m_bMismatchOnly);
    return 1;
}

int CDiffResultDlg::FillPage(DiffResultTab* page)
{
    if (page == m_paramPage)
        return FillParamPage();
    if (page == m_programPage)
        return FillProgramPage();
    // Any page that is neither the parameter page nor the program page is taken as the point-table
    // page.
    return FillPointPage();
}

bool CDiffResultDlg::AddPage(DiffResultTab* page)
{
    // The tab is added before its grid is built and filled, so a page that fails stays in the tab
    // widget.
    m_tab->addTab(page, LoadStringId(page->TabTextId()));
    return page->BuildGrid() && FillPage(page);
}

BOOL CDiffResultDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Every showing builds the pages afresh; ticks do not survive it.
    m_bBuilding = true;
    m_tab->clear();
    m_pCurPage = nullptr;
    for (DiffResultTab* page : Pages()) {
        // A failed page stops the build with FALSE; the pages before it stay added.
        if (!AddPage(page)) {
            m_bBuilding = false;
            return FALSE;
        }
    }
    // The tab chosen at the last showing is kept, but falls back to the first tab when this page
    // set has fewer; for example, tab 2 with a two-page set gives tab 0.
    if (m_nCurTab >= m_tab->count())
        m_nCurTab = 0;
    m_tab->setCurrentIndex(m_nCurTab);
    m_bBuilding = false;
    // Called directly because the guard above swallowed the signals, so m_pCurPage matches the
    // shown tab.
    OnTabSelChange();
    // The radios of the last showing are still set: both of a pair are written.
    CheckDlgButton(kMismatchOnly, m_bMismatchOnly ? 1 : 0);
    CheckDlgButton(kShowAll, m_bMismatchOnly ? 0 : 1);
    // Any direction other than DriverToEdit shows as edit-to-driver.
    const bool toEdit = m_nCopyDirection == CEditDataCompare::DriverToEdit;
    CheckDlgButton(kDriverToEdit, toEdit ? 1 : 0);
    CheckDlgButton(kEditToDriver, toEdit ? 0 : 1);
    // Zero so that the first move over a control always writes its hint.
    m_nHintId = 0;
    m_hint->clear();
    return TRUE;
}

void CDiffResultDlg::OnTabSelChange()
{
    m_nCurTab = m_tab->currentIndex();
    m_pCurPage = m_nCurTab >= 0 ? qobject_cast<DiffResultTab*>(m_tab->widget(m_nCurTab)) : nullptr;
}

void CDiffResultDlg::OnCheckAll()
{
    if (m_pCurPage)
        m_pCurPage->SetAllChecks(1);
}

void CDiffResultDlg::OnUncheckAll()
{
    if (m_pCurPage)
        m_pCurPage->SetAllChecks(0);
}

void CDiffResultDlg::OnShowMode()
{
    // All pages of the set are refilled, not only the current one, so switching tabs shows the
    // same mode.
    m_bMismatchOnly = IsDlgButtonChecked(kMismatchOnly) ? 1 : 0;
    for (DiffResultTab* page : Pages())
        FillPage(page);
}

void CDiffResultDlg::OnCopy()
{
    if (!m_pCurPage)
        return;
    // Only the current page's ticks are gathered; ticks on other tabs are not copied.
    m_pCurPage->CollectChecked(m_copyList);
    // Nothing ticked that differs: nothing to do.
    if (m_copyList.empty())
        return;
    // Both radio settings are stored so the next OnInitDialog shows them as they were left.
    m_nCopyDirection = IsDlgButtonChecked(kDriverToEdit) ? CEditDataCompare::DriverToEdit
                                                          : CEditDataCompare::EditToDriver;
    m_bMismatchOnly = IsDlgButtonChecked(kMismatchOnly) ? 1 : 0;
    UpdateData(TRUE);
    // kCopyRequested tells the caller to copy; the Close button and the title bar end with IDOK
    // instead.
    EndDialog(kCopyRequested);
}

void CDiffResultDlg::OnClose()
{
    EndDialog(IDOK);
}

int CDiffResultDlg::BuildCopyList(CEditDataCompare::CopyList& list) const
{
    const int kind = GetCopyKind();
    // When the edit data has no parameters (or no point table) for the current page's kind, the
    // whole mismatch list (or every point item) is given and 1 is returned; otherwise the ticked
    // list from OnCopy is given with 0.
    if (m_pCompare && kind == DiffResultTab::KindParameters && m_pCompare->HasNoEditParams()) {
        m_pCompare->ListMismatchedParams(list);
        return 1;
    }
    if (m_pCompare && kind == DiffResultTab::KindPointTable && m_pCompare->HasNoEditPointTable()) {
        CEditDataCompare::ListAllPointItems(list);
        return 1;
    }
    list = m_copyList;
    return 0;
}

void CDiffResultDlg::OnMouseMove(const QPoint& pos)
{
    UINT id = 0;
    for (const Hint& h : kHints) {
        const QWidget* control = GetDlgItem(h.control);
        if (!control || !control->isVisibleTo(this))
            continue;
        // The control's rectangle in dialog coordinates, matching pos, which callers already map
        // to the dialog.
        const QRect rect(control->mapTo(this, QPoint(0, 0)), control->size());
        if (rect.adjusted(-2, -2, 2, 2).contains(pos)) {
            id = h.text;
            break;
        }
    }
    // The hint text is written only when the id changes; moving off every control gives 0 and
    // clears it.
    if (id == m_nHintId)
        return;
    m_nHintId = id;
    SetControlText(m_hint, id ? LoadStringId(id) : QString());
}

void CDiffResultDlg::mouseMoveEvent(QMouseEvent* event)
{
    CDialog::mouseMoveEvent(event);
    OnMouseMove(event->position().toPoint());
}

bool CDiffResultDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Child positions are mapped to the dialog before the lookup; the event is not consumed, so
    // the child still gets it.
    if (event->type() == QEvent::MouseMove)
        if (auto* w = qobject_cast<QWidget*>(watched))
            OnMouseMove(w->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
    return CDialog::eventFilter(watched, event);
}

void CDiffResultDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape reach the focused control (Enter ticks a copy box)
    // but never end the dialog.
    if (IsEnterOrEscape(event)) {
        event->accept();
        return;
    }
    CDialog::keyPressEvent(event);
}

void CDiffResultDlg::closeEvent(QCloseEvent* event)
{
    // Closing from the title bar ends the dialog like the Close button, with IDOK.
    OnClose();
    event->accept();
}
