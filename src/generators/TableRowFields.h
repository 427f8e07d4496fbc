#pragma once
// The fields below the table program editor's grid that show and edit one
// row, as data: what each list holds and has selected, the texts of the
// edits, the omit boxes, and what the row's order, motion and codes enable.
// Choosing an order or a motion puts in that row kind's defaults; typing a
// division count or choosing a unit puts in the setting values' defaults.
// ControlsToRow gathers and checks a row the way the confirm button does.
//
// Lists behave like the drop-down lists of the program's dialogs: refilling
// one leaves nothing selected until a code is selected; a code no item has
// leaves the selection as it was.
#include "generators/TablePrgVocabulary.h"
#include "generators/codec/TableProgram.h"
#include "platform/Types.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class CTablePrgRows;
class QWidget;

class CTableRowFields {
public:
    // Control ids.
    enum Id {
        IdRowNo = 1450,
        IdDivLabel = 1453,
        IdOrder = 1452,
        IdDivCount = 1454,
        IdDivSpin = 1455,
        IdMotion = 1457,
        IdValue1Label = 1459,
        IdValue1 = 1460,
        IdUnit1 = 1461,
        IdOmit1 = 1462,
        IdValue2Label = 1463,
        IdValue2 = 1464,
        IdUnit2 = 1465,
        IdOmit2 = 1466,
        IdBrake = 1468,
        IdDelayLabel = 1469,
        IdDelay = 1470,
        IdOmitDelay = 1471,
        IdMCode = 1473,
        IdBitsLabel = 1474,
        IdBit1 = 1475,
        IdBit2 = 1476,
        IdBit3 = 1477,
        IdWait = 1479,
        IdNext = 1481,
        IdJumpLabel = 1482,
        IdJump = 1483,
    };

    struct Item {
        QString text;
        int data = 0;
        bool operator==(const Item&) const = default;
    };

    struct List {
        QList<Item> items;
        int current = -1;
        bool enabled = true;
        int fills = 0; // counts the refills, so a view refills only what changed

        void Fill(const QList<Item>& entries);
        void Fill(const CMBDATA_ARRAY& list);
        void Empty() { Fill(QList<Item>()); }
        // Selects the first item with that code; false (selection unchanged) when none has it.
        bool SelectCode(int code);
        // Selects by place; an index outside the list selects nothing.
        void SelectIndex(int index);
        // The selected item's code; -1 when nothing is selected.
        int Code() const;
        QString CurrentText() const;
    };

    struct Edit {
        QString text;
        bool enabled = true;
    };

    struct Check {
        int checked = 0;
        bool enabled = true;
        bool visible = true;
    };

    CTableRowFields(const CTablePrgVocabulary& vocabulary, const CTablePrgRows& grid);
    ~CTableRowFields();

    // Shows a row and applies the enabling rules.
    void RowToControls(const _STTABLEPARAM& row);
    // Shows the default row of an order and motion.
    void SetRowDefaults(int order, int motion);
    // Gathers and checks the fields into row: 0, or nonzero after the failing
    // field's message (FailedControl then names the field; row is a default row).
    int ControlsToRow(_STTABLEPARAM& row);
    int FailedControl() const { return m_failed; }

    // The specified No. list for a next action (with "#REF!" first when asked).
    void FillJumpNoCombo(int nextAction, bool showInvalid);
    // The row No. list: one entry per grid row below the header.
    void FillRowNoCombo();

    // The user's changes. Choose gives a list's new selection (by place),
    // SetText an edit's new text, Click an omit box's new state.
    void Choose(int id, int index);
    void SetText(int id, const QString& text);
    void Click(int id, bool checked);

    // The help text a field shows while it has the focus or its list changed;
    // empty for none.
    QString Explanation(int id) const;

    // The edit whose text a check reads; the editor's window, or a hidden
    // stand-in of the four edits when there is none.
    void SetCheckHost(QWidget* host) { m_host = host; }

    List* FindList(int id);
    const List* FindList(int id) const;
    Edit* FindEdit(int id);
    const Edit* FindEdit(int id) const;
    Check* FindCheck(int id);
    const Check* FindCheck(int id) const;
    // Labels and the spin: whether the rules enable them.
    bool LabelEnabled(int id) const;

    List rowNo, order, motion, unit1, unit2, brake, mcode, bit1, bit2, bit3, wait, next, jump;
    Edit divCount, value1, value2, delay;
    Check omit1, omit2, omitDelay;

private:
    void FillListFor(List& list, const char* keyFormat, int order, int motion);
    void ApplyMCodeRule(int kind);
    // Runs a check on the edit id with its text; a passed check leaves the
    // normal form in the edit.
    int RunCheck(int id, Edit& edit, const std::function<int(QWidget*, QString&)>& check);
    // The check of the value record for the row's order, motion and unit (none: passed).
    int RunValueCheck(const char* keyFormat, const _STTABLEPARAM& row, int unit, int id, Edit& edit);
    int DivisionCountText() const;

    const CTablePrgVocabulary& m_vocabulary;
    const CTablePrgRows& m_grid;
    std::unique_ptr<QWidget> m_ownHost;
    QWidget* m_host;
    int m_failed = 0;
    bool m_divLabel = true;
    bool m_value1Label = true;
    bool m_value2Label = true;
    bool m_delayLabel = true;
    bool m_bitsLabel = true;
    bool m_jumpLabel = true;
};
