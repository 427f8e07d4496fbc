/*
 * Runs the table program editing dialog. The constructor builds every control under a dialog item
 * id, lays them out, and connects each signal to a handler. Each handler passes the user's action
 * to the CTablePrgEditor member and then calls Sync, which redraws every control from the editor's
 * state. The m_syncing flag is set while Sync writes into controls, so signals those writes raise
 * do not reach the editor again. OnInitDialog must run first: it opens the editor, may ask for a
 * first program, and loads the grid. Event filters on the fields show and clear the explanation
 * text as focus moves between them.
 */
#include "generators/TablePrgDlg.h"

#include "driver/RvTypeSBookMng.h"
#include "editdata/NcChangeDlg.h"
#include "editdata/NcCopyDlg.h"
#include "editdata/NcDelDlg.h"
#include "editdata/NcNewDlg.h"
#include "editdata/NotFocusEdit.h"
#include "editdata/NumberSpin.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTexts.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using F = CTableRowFields;
using E = CTablePrgEditor;

// kDialog is the dialog id given to CDialog. kMenu is the id under which DialogText looks up the
// context menu's item texts.
constexpr int kDialog = 278;
constexpr int kMenu = 280;
constexpr DWORD kFixedGrey = 0xE7E7E7;

// Holds one grid column's alignment and its base width. SetupGrid may widen the column beyond that
// width.
struct Column {
    int alignment;
    long width; // twips
};
// Indexed by column number, so the order must match the columns that GridRowTexts produces.
constexpr Column kColumns[CTablePrgVocabulary::kColumns] = {
    {CVSFlexGrid::AlignCenter, 500}, {CVSFlexGrid::AlignLeft, 1400},  {CVSFlexGrid::AlignLeft, 1700},
    {CVSFlexGrid::AlignCenter, 1100}, {CVSFlexGrid::AlignLeft, 800},  {CVSFlexGrid::AlignCenter, 1100},
    {CVSFlexGrid::AlignLeft, 800},   {CVSFlexGrid::AlignLeft, 1000},  {CVSFlexGrid::AlignLeft, 1300},
    {CVSFlexGrid::AlignLeft, 1200},  {CVSFlexGrid::AlignCenter, 900},
};

// The constructor connects each of these combo boxes to OnListChosen and installs the focus filter
// on it. SyncFields refills them from the editor's lists.
constexpr int kListIds[] = {F::IdRowNo, F::IdOrder, F::IdMotion, F::IdUnit1, F::IdUnit2, F::IdBrake, F::IdMCode,
                            F::IdBit1,  F::IdBit2,  F::IdBit3,   F::IdWait,  F::IdNext,  F::IdJump};
// Typed text in these edits is copied into the editor's fields as the user types.
constexpr int kEditIds[] = {F::IdDivCount, F::IdValue1, F::IdValue2, F::IdDelay};
constexpr int kCheckIds[] = {F::IdOmit1, F::IdOmit2, F::IdOmitDelay};
// These labels take only their enabled state from the editor.
constexpr int kLabelIds[] = {F::IdDivLabel, F::IdValue1Label, F::IdValue2Label,
                             F::IdDelayLabel, F::IdBitsLabel,  F::IdJumpLabel};
// Sync enables or disables each of these buttons from CTablePrgEditor::IsEnabled.
constexpr int kButtonIds[] = {E::IdInsert, E::IdDelete, E::IdCut,           E::IdCopy,
                              E::IdPaste,  E::IdConfirm, E::IdClose,         E::IdNew,
                              E::IdChange, E::IdCopyProgram, E::IdDeleteProgram};
// Lists whose change shows the explanation of the new code.
constexpr int kExplainedLists[] = {F::IdOrder, F::IdMotion, F::IdUnit1, F::IdUnit2,
                                   F::IdBrake, F::IdMCode,  F::IdWait,  F::IdNext};

// The context menu's commands and the buttons they stand for.
struct MenuItem {
    // command is the menu item's text id and object name, button is the push button the item
    // clicks, and fallback is shown when no text is found for the command.
    int command;
    int button;
    const char* fallback;
};
// OnGridMouseDown pairs the menu's actions with this table by index and rewrites the text of
// action 0 from the insert button. The insert entry must therefore stay first, and the menu must
// keep this order.
constexpr MenuItem kMenuItems[] = {
    {32806, E::IdInsert, "Insert &new"}, {32807, E::IdDelete, "&Delete"},
    {32810, E::IdCut, "Cu&t"},           {32811, E::IdCopy, "&Copy"},
    {32814, E::IdPaste, "&Insert copied rows"},
};

} // namespace

CTablePrgDlg::CTablePrgDlg(CRvTypeSBookMng* typeMng, QWidget* parent) : CDialog(kDialog, parent), m_typeMng(typeMng)
{
    SetCaption(QStringLiteral("Table program editing"));
    // The owner becomes the parent of the editor's message boxes and the host for its check boxes.
    // This must be set before any editor call that can warn.
    m_editor.SetOwner(this);

    m_programNo = NewControl<QComboBox>(E::IdProgramNo);
    m_programNo->setMinimumContentsLength(4);
    m_memo = NewControl<QComboBox>(E::IdMemo);
    m_memo->setMinimumContentsLength(20);
    m_grid = NewControl<CVSFlexGrid>(E::IdGrid);
    // A table of up to 91 rows scrolls: the header and six rows show at least.
    m_grid->setMinimumSize(640, 7 * m_grid->verticalHeader()->defaultSectionSize() + 2 * m_grid->frameWidth());
    m_explain = NewControl<CNotFocusEdit>(E::IdExplanation);
    m_explain->setMaximumHeight(64);

    // Each helper creates its control through NewControl under an id, so GetDlgItem can find it
    // later. Titles come from Text(id, fallback), with the literal used as the fallback.
    auto group = [this](int id, const char* fallback) {
        auto* box = NewControl<QGroupBox>(id);
        box->setTitle(Text(id, QString::fromUtf8(fallback)));
        return box;
    };
    auto button = [this](int id, const char* fallback) {
        QPushButton* b = NewButton(id, QString::fromUtf8(fallback));
        // With autoDefault off, a focused button does not become the default button that Enter
        // would press. Enter reaches OnOK instead, which moves the focus.
        b->setAutoDefault(false);
        return b;
    };
    auto combo = [this](int id) {
        auto* c = NewControl<QComboBox>(id);
        c->setMinimumContentsLength(8);
        return c;
    };
    auto edit = [this](int id) {
        auto* e = NewControl<QLineEdit>(id);
        e->setMaximumWidth(110);
        return e;
    };
    auto check = [this](int id, const char* fallback) {
        auto* c = NewControl<QCheckBox>(id);
        c->setText(Text(id, QString::fromUtf8(fallback)));
        return c;
    };
    auto label = [this](int id, const char* fallback) { return NewLabel(id, QString::fromUtf8(fallback)); };

    // Programs.
    auto* programRow = new QHBoxLayout;
    programRow->addWidget(label(1436, "Program number:"));
    programRow->addWidget(m_programNo);
    programRow->addSpacing(12);
    programRow->addWidget(label(1438, "Memo:"));
    programRow->addWidget(m_memo, 1);

    // The grid over the row buttons: the grid takes the dialog's whole width.
    m_insert = button(E::IdInsert, "Insert &new");
    QGroupBox* listBox = group(1440, "Table list");
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(m_grid, 1);
    QGroupBox* rowBox = group(1442, "Row editing");
    auto* rowLayout = new QHBoxLayout(rowBox);
    rowLayout->addWidget(m_insert);
    rowLayout->addWidget(button(E::IdDelete, "&Delete"));
    rowLayout->addWidget(button(E::IdCut, "Cu&t"));
    rowLayout->addWidget(button(E::IdCopy, "&Copy"));
    rowLayout->addWidget(button(E::IdPaste, "&Insert copied rows"));
    rowLayout->addStretch(1);
    listLayout->addWidget(rowBox);

    // The row editing fields: the row's order on one line, its two settings
    // below, then the brake, M code, start wait and next action.
    QGroupBox* tableBox = group(1449, "Table editing");
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(label(-1, "No."));
    orderRow->addWidget(combo(F::IdRowNo));
    orderRow->addSpacing(8);
    orderRow->addWidget(label(-2, "Order"));
    orderRow->addWidget(combo(F::IdOrder), 1);
    orderRow->addSpacing(8);
    orderRow->addWidget(label(F::IdDivLabel, "Division count"));
    {
        // The count edit and its spin sit in a zero-spacing sub-layout so they read as one
        // control. OnInitDialog sets the spin's range.
        auto* cell = new QHBoxLayout;
        cell->setSpacing(0);
        QLineEdit* count = edit(F::IdDivCount);
        m_spin = NewControl<CNumberSpin>(F::IdDivSpin);
        m_spin->SetBuddy(count);
        cell->addWidget(count);
        cell->addWidget(m_spin);
        orderRow->addLayout(cell);
    }
    orderRow->addSpacing(8);
    orderRow->addWidget(label(-3, "Motion"));
    orderRow->addWidget(combo(F::IdMotion), 1);
    auto* settings = new QGridLayout;
    settings->addWidget(label(F::IdValue1Label, "Setting 1 (parameter number)"), 0, 0);
    settings->addWidget(edit(F::IdValue1), 0, 1);
    settings->addWidget(combo(F::IdUnit1), 0, 2);
    settings->addWidget(check(F::IdOmit1, "Omit"), 0, 3);
    settings->addWidget(label(F::IdValue2Label, "Setting 2 (parameter value)"), 1, 0);
    settings->addWidget(edit(F::IdValue2), 1, 1);
    settings->addWidget(combo(F::IdUnit2), 1, 2);
    settings->addWidget(check(F::IdOmit2, "Omit"), 1, 3);
    settings->setColumnStretch(4, 1);
    auto* fields = new QVBoxLayout(tableBox);
    fields->addLayout(orderRow);
    fields->addLayout(settings);

    QGroupBox* brakeBox = group(-4, "Brake");
    auto* brakeLayout = new QGridLayout(brakeBox);
    brakeLayout->addWidget(combo(F::IdBrake), 0, 0, 1, 3);
    brakeLayout->addWidget(label(F::IdDelayLabel, "Delay timer"), 1, 0);
    brakeLayout->addWidget(edit(F::IdDelay), 1, 1);
    brakeLayout->addWidget(check(F::IdOmitDelay, "Omit"), 1, 2);
    QGroupBox* mcodeBox = group(-5, "M code");
    auto* mcodeLayout = new QGridLayout(mcodeBox);
    mcodeLayout->addWidget(combo(F::IdMCode), 0, 0, 1, 4);
    mcodeLayout->addWidget(label(F::IdBitsLabel, "M code output bit"), 1, 0);
    // A bit is one digit.
    for (int bit : {F::IdBit1, F::IdBit2, F::IdBit3}) {
        QComboBox* box = combo(bit);
        box->setMinimumContentsLength(2);
        // The bit boxes land in columns 1 to 3 only while the three bit ids are consecutive; for
        // example, IdBit2 goes to column 2.
        mcodeLayout->addWidget(box, 1, 1 + bit - F::IdBit1);
    }
    QGroupBox* waitBox = group(-6, "Wait for start input");
    auto* waitLayout = new QVBoxLayout(waitBox);
    waitLayout->addWidget(combo(F::IdWait));
    waitLayout->addStretch(1);
    QGroupBox* nextBox = group(-7, "Next action");
    auto* nextLayout = new QGridLayout(nextBox);
    nextLayout->addWidget(combo(F::IdNext), 0, 0, 1, 2);
    nextLayout->addWidget(label(F::IdJumpLabel, "Specified No."), 1, 0);
    nextLayout->addWidget(combo(F::IdJump), 1, 1);
    auto* boxes = new QHBoxLayout;
    for (QGroupBox* b : {brakeBox, mcodeBox, waitBox, nextBox})
        boxes->addWidget(b);
    boxes->addStretch(1);
    // The confirm button sits after the stretch, so it stays at the right edge, aligned with the
    // bottom of the four boxes.
    boxes->addWidget(button(E::IdConfirm, "&Write to table"), 0, Qt::AlignBottom);
    fields->addLayout(boxes);

    // Explanation and programs.
    QGroupBox* explainBox = group(1298, "Explanation");
    auto* explainLayout = new QVBoxLayout(explainBox);
    explainLayout->addWidget(m_explain);
    QGroupBox* programBox = group(1486, "Program editing");
    auto* programLayout = new QHBoxLayout(programBox);
    programLayout->addWidget(button(E::IdNew, "New"));
    programLayout->addWidget(button(E::IdChange, "Change"));
    programLayout->addWidget(button(E::IdCopyProgram, "Copy"));
    programLayout->addWidget(button(E::IdDeleteProgram, "Delete"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(explainBox, 1);
    bottom->addWidget(programBox);
    bottom->addWidget(button(E::IdClose, "Close"), 0, Qt::AlignBottom);

    auto* main = new QVBoxLayout(this);
    main->addLayout(programRow);
    main->addWidget(listBox, 1);
    main->addWidget(tableBox);
    main->addLayout(bottom);

    m_menu = new QMenu(this);
    // Each action's object name comes from its command id. Triggering an action clicks the
    // matching push button, so the menu and the button run through the same handler.
    for (const MenuItem& item : kMenuItems) {
        QAction* action = m_menu->addAction(DialogText(kMenu, item.command, QString::fromUtf8(item.fallback)));
        action->setObjectName(DlgItemObjectName(item.command));
        const int target = item.button;
        connect(action, &QAction::triggered, this, [this, target] {
            if (auto* b = GetDlgItemAs<QPushButton>(target))
                b->click();
        });
    }

    // activated is raised only by user choices, not by setCurrentIndex, so SyncPrograms can set
    // the index without calling back here.
    connect(m_programNo, &QComboBox::activated, this, [this] { OnSelchangeProgramNo(); });
    connect(m_memo, &QComboBox::activated, this, [this] { OnSelchangeMemo(); });
    // SyncGrid's Select also raises this signal. The m_syncing check keeps that change from being
    // sent back to the editor as a user selection.
    connect(m_grid, &CVSFlexGrid::AfterRowColChange, this, [this](int, int, int, int) {
        if (m_syncing)
            return;
        m_editor.SetGridSelection(m_grid->Row(), m_grid->RowSel());
        Sync();
    });
    connect(m_grid, &CVSFlexGrid::MouseDown, this, &CTablePrgDlg::OnGridMouseDown);
    // Maps each button id to the member function that handles its click.
    const std::pair<int, void (CTablePrgDlg::*)()> handlers[] = {
        {E::IdInsert, &CTablePrgDlg::OnRowInsert},       {E::IdDelete, &CTablePrgDlg::OnRowDelete},
        {E::IdCut, &CTablePrgDlg::OnRowCut},             {E::IdCopy, &CTablePrgDlg::OnRowCopy},
        {E::IdPaste, &CTablePrgDlg::OnRowPaste},         {E::IdConfirm, &CTablePrgDlg::OnConfirmRow},
        {E::IdNew, &CTablePrgDlg::OnProgramNew},         {E::IdChange, &CTablePrgDlg::OnProgramChange},
        {E::IdCopyProgram, &CTablePrgDlg::OnProgramCopy}, {E::IdDeleteProgram, &CTablePrgDlg::OnProgramDelete},
    };
    for (const auto& [id, handler] : handlers) {
        const auto h = handler;
        // The lambda captures its own copy of the member pointer.
        connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this, [this, h] { (this->*h)(); });
    }
    for (int id : kListIds) {
        auto* box = GetDlgItemAs<QComboBox>(id);
        connect(box, &QComboBox::activated, this, [this, id](int index) { OnListChosen(id, index); });
        box->installEventFilter(this);
    }
    for (int id : kEditIds) {
        auto* e = GetDlgItemAs<QLineEdit>(id);
        // textChanged is also raised by SyncFields' setText. Those changes arrive while m_syncing
        // is set and are dropped.
        connect(e, &QLineEdit::textChanged, this, [this, id](const QString& text) {
            if (m_syncing)
                return;
            m_editor.fields.SetText(id, text);
            // A new division count puts in the values' defaults.
            if (id == F::IdDivCount)
                Sync();
        });
        e->installEventFilter(this);
    }
    for (int id : kCheckIds) {
        auto* c = GetDlgItemAs<QCheckBox>(id);
        // clicked is raised only by the user, not by setChecked, so this handler needs no
        // m_syncing check.
        connect(c, &QCheckBox::clicked, this, [this, id](bool checked) {
            m_editor.fields.Click(id, checked);
            Sync();
        });
        c->installEventFilter(this);
    }
    // The program lists get the focus filter too. ShowExplanation keeps the current text when the
    // editor has none for an id.
    m_programNo->installEventFilter(this);
    m_memo->installEventFilter(this);
}

CTablePrgDlg::~CTablePrgDlg() = default;

BOOL CTablePrgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The division count can be stepped from 1 to 255.
    m_spin->SetRange(1, 255);
    SetupGrid();
    // With no type manager, the table is edited as not YP. SetupGrid makes the same choice.
    const bool yp = m_typeMng && m_typeMng->IsEditTypeYP();
    if (!m_editor.Open(yp)) {
        // No table program yet: the editor starts with a new one, or not at all.
        CNcNewDlg dlg(this);
        // Cancelling the new-program dialog, or declining to overwrite a taken number, ends the
        // dialog before anything is shown.
        if (dlg.DoModal() != IDOK || !m_editor.MayTake(dlg.m_nNumber)) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
        m_editor.AddFirstProgram(dlg.m_nNumber, dlg.m_strMemo);
    }
    // ShowOpened loads the rows that Open listed, then Sync shows them.
    m_editor.ShowOpened();
    Sync();
    return TRUE;
}

void CTablePrgDlg::SetupGrid()
{
    // The flag keeps grid signals raised while rows and columns are set up from reaching the
    // editor.
    m_syncing = true;
    // Only the header row exists here; SyncGrid later sets the row count from the editor.
    m_grid->SetRows(1);
    m_grid->SetFixedRows(1);
    m_grid->SetCols(CTablePrgVocabulary::kColumns);
    m_grid->SetFixedCols(1);
    const QStringList headers = m_editor.GridRowTexts(0);
    // A column is as wide as its share of the table, or wider where a text it
    // can show needs more room in the active language.
    CTablePrgVocabulary texts;
    texts.SetLimits(m_typeMng && m_typeMng->IsEditTypeYP());
    texts.BuildComboMaps();
    for (int c = 0; c < CTablePrgVocabulary::kColumns; ++c) {
        m_grid->SetTextMatrix(0, c, headers[c]);
        m_grid->SetColAlignment(c, kColumns[c].alignment);
        // The header text is added to the candidates, so a long header also widens its column.
        SetColumnWidthFor(m_grid, c, kColumns[c].width, texts.ColumnTexts(c) << headers[c]);
    }
    m_grid->KeepColumnsInView();
    m_grid->SetDisplaySetting(71, 0);
    m_grid->SetDisplaySetting(61, 1);
    m_grid->SetDisplaySetting(103, 1);
    m_grid->SetBackColorFixed(kFixedGrey);
    // Selection by row matches the editor's model, a range of whole rows from Row to RowSel.
    m_grid->SetGridSelectionMode(CVSFlexGrid::SelectionByRow);
    m_syncing = false;
}

void CTablePrgDlg::Sync()
{
    // The caller's m_syncing value is restored afterwards, so a Sync nested inside another sync,
    // or inside SetupGrid, does not clear the flag early.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    SyncPrograms();
    SyncGrid();
    SyncFields();
    // Buttons are enabled only after the lists, grid and fields are updated, all from the same
    // editor state.
    for (int id : kButtonIds)
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(m_editor.IsEnabled(id));
    m_insert->setText(m_editor.InsertButtonText());
    // The focus request is taken after the flag is restored. TakeFocusRequest clears it, so each
    // request moves the focus only once.
    m_syncing = wasSyncing;
    if (const int focus = m_editor.TakeFocusRequest()) {
        if (QWidget* w = GetDlgItem(focus))
            w->setFocus(Qt::OtherFocusReason);
    }
}

// Both lists are built from Entries in the same order, so one index selects the same program in
// either list.
void CTablePrgDlg::SyncPrograms()
{
    QStringList numbers, memos;
    for (const CTablePrgPrograms::Entry& e : m_editor.programs.Entries()) {
        numbers << Format("%d", e.slot);
        memos << e.memo;
    }
    for (const auto& [box, texts] : {std::pair{m_programNo, numbers}, {m_memo, memos}}) {
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        // A list is refilled only when its texts differ, which keeps the box's state intact when
        // nothing changed.
        if (shown != texts) {
            box->clear();
            box->addItems(texts);
        }
        // When no program is selected, the index is -1 and Qt shows an empty choice.
        box->setCurrentIndex(m_editor.programs.Selected());
        box->setEnabled(m_editor.IsEnabled(box == m_programNo ? E::IdProgramNo : E::IdMemo));
    }
}

void CTablePrgDlg::SyncGrid()
{
    const CTablePrgRows& rows = m_editor.grid;
    // Redrawing is turned off during the update and then restored to its earlier state, not forced
    // back on.
    const bool redraw = m_grid->Redraw();
    m_grid->SetRedraw(false);
    if (m_grid->Rows() != rows.GridRows())
        m_grid->SetRows(rows.GridRows());
    // Row 0 is the header and is left alone. Only cells whose text differs are written.
    for (int r = 1; r < rows.GridRows(); ++r) {
        const QStringList texts = m_editor.GridRowTexts(r);
        for (int c = 0; c < texts.size(); ++c)
            if (m_grid->TextMatrix(r, c) != texts[c])
                m_grid->SetTextMatrix(r, c, texts[c]);
    }
    // For example, with editor Row 3, RowSel 5 and 11 columns, this calls Select(3, 1, 5, 10).
    // Column 0 is skipped because it is the fixed column.
    if (rows.GridRows() > 1 && (m_grid->Row() != rows.Row() || m_grid->RowSel() != rows.RowSel()))
        m_grid->Select(rows.Row(), m_grid->FixedCols(), rows.RowSel(), m_grid->Cols() - 1);
    m_grid->SetRedraw(redraw);
    m_grid->setEnabled(m_editor.IsEnabled(E::IdGrid));
    // The grid scrolls only when the editor's current row changes. m_shownRow starts at -1, so the
    // first sync always scrolls.
    if (rows.Row() != m_shownRow) {
        m_shownRow = rows.Row();
        m_grid->ShowCell(m_shownRow, 0);
    }
}

void CTablePrgDlg::SyncFields()
{
    CTableRowFields& fields = m_editor.fields;
    for (int id : kListIds) {
        const CTableRowFields::List* list = fields.FindList(id);
        auto* box = GetDlgItemAs<QComboBox>(id);
        // m_fills keeps, per list, the fill counter last shown. A box is cleared and refilled only
        // when the editor refilled that list or the item counts differ; otherwise only the current
        // index changes.
        if (m_fills[id] != list->fills || box->count() != list->items.size()) {
            m_fills[id] = list->fills;
            box->clear();
            for (const CTableRowFields::Item& item : list->items)
                box->addItem(item.text, item.data);
            FitDroppedWidth(box);
        }
        box->setCurrentIndex(list->current);
        box->setEnabled(m_editor.IsEnabled(id));
    }
    for (int id : kEditIds) {
        auto* e = GetDlgItemAs<QLineEdit>(id);
        const QString& text = fields.FindEdit(id)->text;
        // Only a differing text is written, so an edit the user is typing in keeps its cursor.
        if (e->text() != text)
            e->setText(text);
        e->setEnabled(m_editor.IsEnabled(id));
    }
    m_spin->setEnabled(m_editor.IsEnabled(F::IdDivSpin));
    for (int id : kCheckIds) {
        auto* c = GetDlgItemAs<QCheckBox>(id);
        // Some check boxes are also hidden when the editor reports them as not visible.
        c->setChecked(fields.FindCheck(id)->checked != 0);
        c->setEnabled(m_editor.IsEnabled(id));
        c->setVisible(m_editor.IsVisible(id));
    }
    for (int id : kLabelIds)
        GetDlgItem(id)->setEnabled(m_editor.IsEnabled(id));
}

void CTablePrgDlg::ShowExplanation(int id)
{
    const QString text = m_editor.fields.Explanation(id);
    if (!text.isEmpty())
        SetExplanationText(m_explain, text);
}

void CTablePrgDlg::OnListChosen(int id, int index)
{
    // This handler does nothing while Sync fills or selects the boxes.
    if (m_syncing)
        return;
    // Row-number index 0 stands for grid row 1. Every other list is a field choice.
    if (id == F::IdRowNo)
        m_editor.OnSelchangeRowNo(index);
    else
        m_editor.fields.Choose(id, index);
    Sync();
    // For the listed codes, the explanation of the new choice is shown after Sync has redrawn the
    // controls.
    if (std::find(std::begin(kExplainedLists), std::end(kExplainedLists), id) != std::end(kExplainedLists))
        ShowExplanation(id);
}

void CTablePrgDlg::OnSelchangeProgramNo()
{
    // The editor ignores the same index and any index out of range. It refuses the switch, with a
    // warning, while the table has an invalid jump.
    m_editor.SelectProgram(m_programNo->currentIndex());
    Sync();
}

void CTablePrgDlg::OnSelchangeMemo()
{
    m_editor.SelectProgram(m_memo->currentIndex());
    Sync();
}

void CTablePrgDlg::OnProgramNew()
{
    // Each program command is refused while the current table holds an invalid jump; NoInvalidJump
    // shows the warning itself.
    if (!m_editor.NoInvalidJump())
        return;
    CNcNewDlg dlg(this);
    // A number that is already taken is used only after the user accepts the overwrite question.
    if (dlg.DoModal() != IDOK || !m_editor.MayTake(dlg.m_nNumber))
        return;
    m_editor.NewProgram(dlg.m_nNumber, dlg.m_strMemo);
    Sync();
}

void CTablePrgDlg::OnProgramChange()
{
    if (!m_editor.NoInvalidJump() || !m_editor.HasProgram())
        return;
    // HasProgram has already confirmed that Selected() is not negative before it is used as an
    // index.
    const CTablePrgPrograms::Entry entry = m_editor.programs.Entries()[m_editor.programs.Selected()];
    CNcChangeDlg dlg(this);
    dlg.m_nNumber = entry.slot;
    dlg.m_strMemo = entry.memo;
    if (dlg.DoModal() != IDOK || !m_editor.MayTake(dlg.m_nNumber))
        return;
    // The table rows stay in the grid and are stored under the new number.
    m_editor.ChangeProgram(dlg.m_nNumber, dlg.m_strMemo);
    Sync();
}

void CTablePrgDlg::OnProgramCopy()
{
    if (!m_editor.NoInvalidJump() || !m_editor.HasProgram())
        return;
    const CTablePrgPrograms::Entry entry = m_editor.programs.Entries()[m_editor.programs.Selected()];
    CNcCopyDlg dlg(this);
    dlg.m_nNumber = entry.slot;
    dlg.m_strMemo = entry.memo;
    if (dlg.DoModal() != IDOK || !m_editor.MayTake(dlg.m_nNumber))
        return;
    // The grid keeps the current rows, so the copy starts with them.
    m_editor.CopyProgram(dlg.m_nNumber, dlg.m_strMemo);
    Sync();
}

void CTablePrgDlg::OnProgramDelete()
{
    if (!m_editor.NoInvalidJump() || !m_editor.HasProgram())
        return;
    const CTablePrgPrograms::Entry entry = m_editor.programs.Entries()[m_editor.programs.Selected()];
    CNcDelDlg dlg(this);
    dlg.m_strNumber = Format("%d", entry.slot);
    dlg.m_strMemo = entry.memo;
    // No overwrite question is asked; confirming the delete dialog is enough.
    if (dlg.DoModal() != IDOK)
        return;
    m_editor.DeleteProgram();
    m_memo->setFocus(Qt::OtherFocusReason);
    // DeleteProgram asks for focus on the program-number list, and Sync applies that request.
    Sync();
}

void CTablePrgDlg::OnRowInsert()
{
    // The row handlers all redraw after the editor call, even when the editor refused the action
    // with a warning.
    m_editor.OnRowInsert();
    Sync();
}

void CTablePrgDlg::OnRowDelete()
{
    m_editor.OnRowDelete();
    Sync();
}

void CTablePrgDlg::OnRowCut()
{
    m_editor.OnRowCut();
    Sync();
}

void CTablePrgDlg::OnRowCopy()
{
    m_editor.OnRowCopy();
    Sync();
}

void CTablePrgDlg::OnRowPaste()
{
    m_editor.OnRowPaste();
    Sync();
}

void CTablePrgDlg::OnConfirmRow()
{
    // If the fields do not validate, the editor asks for focus on the failing control. Otherwise
    // it asks for focus on the order list. Sync applies the request.
    m_editor.OnConfirmRow();
    Sync();
}

void CTablePrgDlg::OnGridMouseDown(int button, int /*shift*/, double x, double y)
{
    // Only button 2 on an enabled grid opens the menu.
    if (button != 2 || !m_grid->isEnabled())
        return;
    // The grid reports the position in twips; after conversion to pixels it is relative to the
    // viewport.
    const QPoint local(CVSFlexGrid::PixelsFromTwips(x), CVSFlexGrid::PixelsFromTwips(y));
    const QPoint global = m_grid->viewport()->mapToGlobal(local);
    const QList<QAction*> actions = m_menu->actions();
    // The first item reads as its button does ("cancel insertion" while a row waits).
    actions[0]->setText(m_insert->text());
    // Each action is enabled exactly as its button would be in the same state.
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions[i]->setEnabled(m_editor.IsEnabled(kMenuItems[i].button));
    if (DialogsCanBeShown())
        m_menu->popup(global);
}

// Enter does not close the dialog.
void CTablePrgDlg::OnOK() { focusNextChild(); }

void CTablePrgDlg::OnCancel()
{
    // Close refuses while a row is being inserted, while a jump is invalid, or when the user
    // declines. Sync then redraws, so the editor's state and any focus request show.
    if (m_editor.Close())
        EndDialog(IDCANCEL);
    else
        Sync();
}

bool CTablePrgDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // DlgItemId maps the watched widget back to the id the editor uses for its explanations.
        ShowExplanation(DlgItemId(watched));
    } else if (event->type() == QEvent::FocusOut) {
        // Focus that goes to a message box or a list's popup is no move
        // between fields: the explanation stays.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ClearExplanation(m_explain);
    }
    // The event is always passed on, so the filtered control still receives its focus events.
    return CDialog::eventFilter(watched, event);
}
