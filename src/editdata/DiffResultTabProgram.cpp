/*
 * Builds the programs page: a grid over programs 0 to 999 above two read-only group boxes, one for
 * the driver and one for the edit data, each with a kind field and a program text. Fill keeps
 * pointers to the program arrays and lists the programs. ShowSelectedProgram later reads the
 * current row's number and shows both sides' kind and program text. A click ticks and then shows;
 * key 13 ticks, and keys 38 and 40 only re-show. Because only the pointers are kept, the arrays
 * given to Fill must stay valid for as long as rows can be selected.
 */
#include "editdata/DiffResultTabProgram.h"

#include "editdata/EditDataNumbers.h"
#include "editdata/SBookProgramTransfer.h"
#include "generators/codec/TableProgramCodec.h"
#include "platform/Dialog.h"
#include "platform/DialogTexts.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kTemplate = 325;
constexpr int kCopyColumn = 3;

// Builds one side's group box and hands the new kind field and text box back through the reference
// parameters. The title and both labels come from DialogText with the given fallbacks, and the
// object names come from DlgItemObjectName.
QGroupBox* SideBox(QWidget* parent, int textId, const QString& fallback, QLineEdit*& kind, int kindId,
                   QPlainTextEdit*& text, int textEditId, int kindLabelId, int textLabelId)
{
    auto* group = new QGroupBox(DialogText(kTemplate, textId, fallback), parent);
    kind = new QLineEdit(group);
    kind->setObjectName(DlgItemObjectName(kindId));
    kind->setReadOnly(true);
    text = new QPlainTextEdit(group);
    text->setObjectName(DlgItemObjectName(textEditId));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* form = new QFormLayout(group);
    form->addRow(DialogText(kTemplate, kindLabelId, QStringLiteral("プログラムタイプ")), kind);
    form->addRow(DialogText(kTemplate, textLabelId, QStringLiteral("プログラム")), text);
    return group;
}

} // namespace

CDiffResultTabProgram::CDiffResultTabProgram(QWidget* parent)
    : DiffResultTab(kTemplate, KindPrograms, 2149, kCopyColumn, parent)
{
    QGroupBox* driver = SideBox(this, -1, QStringLiteral("ドライバ"), m_driverKind, 2153, m_driverText, 2155, -3, -4);
    QGroupBox* edit = SideBox(this, -2, QStringLiteral("編集データ"), m_editKind, 2156, m_editText, 2158, -5, -6);
    auto* sides = new QHBoxLayout;
    sides->addWidget(driver);
    sides->addWidget(edit);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The stretch factors give the grid three fifths of the page height and the two side boxes two
    // fifths.
    box->addWidget(m_grid, 3);
    box->addLayout(sides, 2);

    // The shown program follows the current row after a click, whether or not the click hit a copy
    // box.
    connect(m_grid, &CVSFlexGrid::Click, this, [this] {
        ToggleCheck();
        ShowSelectedProgram();
    });
    // This page listens to KeyUp, where the parameters and point-table pages use KeyDown.
    connect(m_grid, &CVSFlexGrid::KeyUp, this, [this](int& key, int) {
        if (key == 13)
            ToggleCheck();
        else if (key == 38 || key == 40)
            ShowSelectedProgram();
    });
}

int CDiffResultTabProgram::BuildGrid()
{
    SetUpColumns({{0, 500}, {6079, 2000}, {6080, 2000}, {6081, 1100}});
    return 1;
}

int CDiffResultTabProgram::ProgramKind(const QString& programText, const QString& segmentData)
{
    // The checks run in order: an empty text is NoProgram, and any non-empty segment data makes an
    // equal-segment program whatever the text holds.
    if (programText.isEmpty())
        return NoProgram;
    if (!segmentData.isEmpty())
        return EqualSegmentProgram;
    // Every NC program ends with "N999M30;" as well: only a text that reads
    // as a table program is one, as the listing decides.
    _STTABLEDATA table;
    if (CTableProgramCodec().NcTextToTableData(programText, table))
        return TableProgram;
    return NcProgram;
}

QString CDiffResultTabProgram::KindText(int kind)
{
    switch (kind) {
    case NcProgram: return LoadStringId(6099);
    case EqualSegmentProgram: return LoadStringId(6100);
    case TableProgram: return LoadStringId(6101);
    // NoProgram and any unknown kind give an empty kind cell.
    default: return QString();
    }
}

QString CDiffResultTabProgram::BlockLines(const QString& programText)
{
    if (programText.isEmpty())
        return QString();
    // Each ';' in the part returned by DriverPart gets a line break after it, so "A;B;" shows as
    // two lines.
    return CSBookProgramTransfer::DriverPart(programText).replace(u';', QStringLiteral(";\r\n"));
}

void CDiffResultTabProgram::Fill(const QString* editPrograms, const QString* editSegments,
                                 const QString* driverPrograms, const QString* driverSegments, const int* marks,
                                 int mismatchOnly)
{
    // Only pointers are stored; ShowSelectedProgram reads through them later.
    m_pEditPrograms = editPrograms;
    m_pDriverPrograms = driverPrograms;
    // The cached strings and all four side fields are cleared first, so an empty list leaves both
    // boxes blank.
    m_strDriverKind.clear();
    m_strEditKind.clear();
    m_strDriverText.clear();
    m_strEditText.clear();
    for (QWidget* w : {static_cast<QWidget*>(m_driverKind), static_cast<QWidget*>(m_editKind),
                       static_cast<QWidget*>(m_driverText), static_cast<QWidget*>(m_editText)})
        SetControlText(w, QString());
    std::vector<int> shown;
    // Unlike the parameters page, programs are indexed from 0, so every array needs 1000 entries.
    // A mark of -1 leaves a program out, and 1 is black and hidden when mismatchOnly is 1.
    for (int n = 0; n < 1000; ++n)
        if (marks[n] != -1 && !(mismatchOnly == 1 && marks[n] == 1))
            shown.push_back(n);
    m_grid->SetRedraw(false);
    m_grid->SetRows(1);
    m_grid->SetRows(1 + static_cast<int>(shown.size()));
    const int last = static_cast<int>(shown.size());
    // The alignment range runs from row 1 to last, so it is set only when at least one data row
    // exists.
    if (last > 0)
        m_grid->SetCell(CVSFlexGrid::CellAlignmentSetting, 1, 1, last, 2, CVSFlexGrid::AlignLeft);
    int r = 1;
    for (const int n : shown) {
        m_grid->SetTextMatrix(r, 0, Format(QStringLiteral("%d"), n));
        m_grid->SetTextMatrix(r, 1, KindText(ProgramKind(driverPrograms[n], driverSegments[n])));
        m_grid->SetTextMatrix(r, 2, KindText(ProgramKind(editPrograms[n], editSegments[n])));
        m_grid->SetCell(CVSFlexGrid::CellForeColour, r, 0, r, 2, marks[n] == 1 ? kBlack : kRed);
        ++r;
    }
    AfterFill();
    m_grid->SetRedraw(true);
    // AfterFill has made row 1 current, so the first listed program is shown at once.
    if (last > 0)
        ShowSelectedProgram();
}

void CDiffResultTabProgram::ShowSelectedProgram()
{
    const int row = m_grid->Row();
    // Nothing is shown on the header row or before Fill has stored the arrays.
    if (row <= 0 || !m_pEditPrograms || !m_pDriverPrograms)
        return;
    const long n = LeadingLong(m_grid->TextMatrix(row, 0));
    if (n < 0 || n >= 1000)
        return;
    // The kind texts are copied from the grid's columns 1 and 2 rather than worked out again.
    m_strDriverKind = m_grid->TextMatrix(row, 1);
    m_strEditKind = m_grid->TextMatrix(row, 2);
    m_strDriverText = BlockLines(m_pDriverPrograms[n]);
    m_strEditText = BlockLines(m_pEditPrograms[n]);
    SetControlText(m_driverKind, m_strDriverKind);
    SetControlText(m_editKind, m_strEditKind);
    SetControlText(m_driverText, m_strDriverText);
    SetControlText(m_editText, m_strEditText);
}
