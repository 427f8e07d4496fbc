#pragma once
// What the parameter wizard's pages share: rows made from a table (a store
// check box, an edit with its spin button or a drop-down list, a unit), the
// checks a row's value passes when the page is left, and the explanation
// (static 1103) that follows the focus. The values themselves live in the
// wizard's model; a page shows, checks and explains them.
#include "params/ParaWizardModel.h"
#include "platform/PropertyPage.h"

#include <QHash>
#include <functional>
#include <vector>

class CDataExchange;
class CNumberSpin;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class CParaPageBase : public CPropertyPage {
    Q_OBJECT
public:
    // Kind of a row's value.
    enum class Kind { Choice, Integer, Long, Real, Display };
    // The text check that runs before any value of the page is read.
    enum class TextCheck { None, Int, Decimal };
    // The limits the value is checked against.
    enum class Limit {
        None,
        Fixed,      // lo..hi
        MinMax,     // the series' limits of the parameter
        Special50,  // the series' limits or one of the encoder resolutions
    };
    // The spin button's range.
    enum class Spin {
        None,
        Fixed,      // spinLo..spinHi
        MinMax,     // the series' integer limits
        RealTrunc,  // the series' real limits cut to integers
    };
    // What an explanation is formatted with.
    enum class Args {
        None,
        MinMax,              // Min, Max
        MinMaxReal,          // real Min, Max
        MinMaxDefault,       // Min, Max, default
        MinMaxRealDefault,   // real Min, Max, default
        Default,             // default
        MaxDefault,          // Max, default
        DecelRate,           // pulses a turn, rad/s2 of one p/ms2, Min, Max, default, default
        PowerOnRange,        // largest pulse, Min, Max, default
        HomeOutputRange,     // typical width twice, Min, Max, default
        EncoderResolution,   // Min, Max, the extra values, default
    };
    // An item of a drop-down list: its string id, and whether only the newer
    // series (RK, RP, NV, YP) offer it.
    struct Item {
        int id;
        bool newGenOnly = false;
    };
    struct Row {
        int n = 0;                    // parameter number
        Kind kind = Kind::Integer;
        int control = 0;              // edit or drop-down list
        int box = 0;                  // store check box (0: none)
        const char* label = "";       // the box's (or the row's) text
        TextCheck text = TextCheck::None;
        Limit limit = Limit::None;
        double lo = 0.0;
        double hi = 0.0;
        int spin = 0;
        Spin spinRange = Spin::None;
        int spinLo = 0;
        int spinHi = 0;
        int explain = 0;              // string id of the explanation
        int explainOld = 0;           // for the older series K, QK, P, QP (0: the same)
        Args args = Args::None;
        int boxExplain = 0;           // the box's own explanation (0: the row's)
        const char* unit = "";        // unit text beside the edit
        int unitId = 0;               // its control id (negative: a text without id)
        bool offeredOnly = false;     // hidden when the series does not offer it
        std::vector<Item> items = {}; // the list of a choice row
    };

    CParaPageBase(int templateId, CParaWizardModel& model);
    ~CParaPageBase() override;

    // The row's explanation as the focus shows it.
    QString Explanation(const Row& row, bool forBox) const;
    // The static that shows the explanation.
    QLabel* ExplanationLabel() const { return m_explain; }

protected:
    // The rows' controls, one grid line each, into grid from line first on.
    void MakeRows(QGridLayout* grid, int first, const std::vector<Row>& rows);
    // The explanation static under an "Explanation :" label.
    QLabel* MakeExplanation(int labelId);
    // The label and the explanation in the grid's third column, beside the
    // rows from line on for lines lines: a tall page keeps its height.
    void PlaceExplanationBeside(QGridLayout* grid, int line, int lines, int labelId);
    // Makes the lists as wide as the widest item of any of them, and at
    // least as wide as the page's usual list.
    static void FitChoiceWidths(const std::vector<QComboBox*>& combos);
    // Spin ranges and list items, which depend on the series.
    void SetUpRows(const std::vector<Row>& rows);
    // Text checks of every row, then each row's value with its limits and its box.
    void TextChecks(CDataExchange* pDX, const std::vector<Row>& rows);
    void ExchangeRows(CDataExchange* pDX, const std::vector<Row>& rows);
    // A drop-down list by text: the first item that begins with the value is
    // selected; reading takes the selected item's whole text, and a list with
    // nothing selected leaves the value as it was.
    static void ExchangeChoice(CDataExchange* pDX, int id, QString& value);
    // A check box in the grid's third column on line, and a read-only edit,
    // hidden, in front of that line's edit: ticked, the box stands for a fixed
    // value, which the edit shows in place of the row's own.
    QCheckBox* MakeStandInBox(QGridLayout* grid, int line, int boxId, const QString& fallback, int editId);
    // Hides or shows a row's controls.
    void ShowRow(const Row& row, bool show);
    // Shows text in static 1103 whenever the widget gets the focus.
    void ExplainOnFocus(QWidget* widget, std::function<QString()> text);

    bool eventFilter(QObject* watched, QEvent* event) override;

    CParaWizardModel& m_model;
    CRvTypeSBookMng* m_pTypeMng;

private:
    QLabel* m_explain = nullptr;
    QHash<QObject*, std::function<QString()>> m_focusTexts;
};
