/*
 * Edits the equal-segment programs. The constructor builds a grid of numbered settings: lists,
 * number fields with arrow spins, hidden rows 14 to 21, an explanation area and the program
 * buttons. DoDataExchange moves m_settings to and from the controls and checks their ranges.
 * m_controls decides which lists hold which entries and which controls are visible or enabled, and
 * ApplyControls puts that onto the widgets. Programs live in m_programs: WriteBack turns
 * m_settings into the current program's text, and LoadProgram parses a slot back. Focus events
 * reach eventFilter, which shows explanations and runs the movement-time check, with m_bInHandler
 * blocking re-entry.
 */
#include "generators/TobunkatuDlg.h"

#include "driver/RvTypeMng.h"
#include "editdata/NcChangeDlg.h"
#include "editdata/NcCopyDlg.h"
#include "editdata/NcDelDlg.h"
#include "editdata/NcNewDlg.h"
#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/NumericInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Control ids of the program number list, the memo list and the explanation label.
constexpr int kNumber = 1059;
constexpr int kMemo = 1113;
constexpr int kExplanation = 1103;

// Setting lists and the string ids of their entries (1074 and 1112 are
// filled from the enabling state).
struct ListFill {
    // Entries are the string ids first to last, inclusive, with a " " entry ahead when blankFirst
    // is set. For example, {1025, 4722, 4729, true} gives nine entries. The three bit lists share
    // one block of texts.
    int id;
    UINT first;
    UINT last;
    bool blankFirst;
};
constexpr ListFill kLists[] = {
    {1012, 4704, 4705, false}, {1011, 4711, 4712, false}, {1016, 4713, 4714, false}, {1017, 4715, 4716, false},
    {1019, 4717, 4718, false}, {1075, 4719, 4721, false}, {1023, 4722, 4729, false}, {1025, 4722, 4729, true},
    {1026, 4722, 4729, true},  {1024, 4730, 4734, false}, {1029, 4735, 4736, false}, {1031, 4737, 4738, false},
};

// Fields with up-down arrows: field, spin, range.
struct SpinField {
    // The arrow range of each spin. The 0 to 0 range of 1202 is replaced in OnInitDialog by the
    // position range.
    int field;
    int spin;
    int lower;
    int upper;
};
constexpr SpinField kSpins[] = {
    {1085, 1222, 1, 100}, {1201, 1223, 1, 100}, {1084, 1224, -360, 360}, {1202, 1225, 0, 0},
    {1086, 1221, 1, 255}, {1087, 1226, 1, 100}, {1088, 1227, 1, 99},     {1089, 1228, 1, 99},
    {1091, 1229, 1, 50},  {1092, 1232, 1, 100}, {1093, 1230, 0, 99},     {1094, 1233, 0, 99},
    {1090, 1231, 1, 270336},
};

// Explanations by control.
struct Explanation {
    // ShowExplanation uses this table to pick a control's help text. 1085, 1084 and 1202 are
    // handled separately there.
    int id;
    UINT text;
};
constexpr Explanation kExplanations[] = {
    {1113, 4282}, {1059, 4283}, {1012, 4284}, {1074, 4285}, {1201, 4288}, {1112, 4289}, {1011, 4289},
    {1086, 4292}, {1087, 4293}, {1016, 4294}, {1017, 4295}, {1088, 4296}, {1019, 4297}, {1089, 4298},
    {1075, 4299}, {1023, 4300}, {1025, 4300}, {1026, 4300}, {1024, 4301}, {1091, 4302}, {1092, 4303},
    {1093, 4304}, {1094, 4305}, {1029, 4306}, {1031, 4307}, {1090, 4308}, {1203, 4309}, {1200, 4310},
    {1199, 4311}, {1192, 4311}, {1193, 4311}, {1198, 4311}, {1197, 4311}, {1196, 4311}, {1195, 4311},
    {1194, 4311},
};

// The check boxes in front of settings 3, 11 and 14 to 21. Each click goes to OnSwitchClicked.
constexpr int kSwitchIds[] = {1203, 1200, 1199, 1192, 1193, 1198, 1197, 1196, 1195, 1194};

// Only a box state of exactly 1 reads back as true.
void ExchangeCheck(CDataExchange* pDX, int id, bool& value)
{
    int state = value ? 1 : 0;
    DDX_Check(pDX, id, state);
    value = state == 1;
}

// Exchanges the value first and then checks its range. IntField below works the same way.
void FloatField(CDataExchange* pDX, int id, float& value, float lo, float hi)
{
    DDX_Text(pDX, id, value);
    DDV_MinMaxFloat(pDX, value, lo, hi);
}

void IntField(CDataExchange* pDX, int id, int& value, int lo, int hi)
{
    DDX_Text(pDX, id, value);
    DDV_MinMaxInt(pDX, value, lo, hi);
}

} // namespace

// Every label gets its own negative id, counting down from -1, so no label id can clash with a
// control id.
CTobunkatuDlg::CTobunkatuDlg(CRvTypeMng* typeMng, QWidget* parent) : CDialog(176, parent), m_pTypeMng(typeMng)
{
    SetCaption(QStringLiteral("Division equal segment program editing"));
    m_cbNumber = NewControl<QComboBox>(kNumber);
    m_cbMemo = NewControl<QComboBox>(kMemo);
    m_explain = NewLabel(kExplanation, QString());
    m_explain->setWordWrap(true);
    // Room for the longest explanation: three sentences that each wrap once.
    m_explain->setMinimumHeight(7 * m_explain->fontMetrics().lineSpacing());
    m_explain->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* grid = new QGridLayout;
    int row = 0;
    int labelId = -1;
    auto label = [&](const char* text) { return NewLabel(labelId--, QString::fromUtf8(text)); };
    auto combo = [&](int id) {
        auto* c = NewControl<QComboBox>(id);
        c->setMinimumContentsLength(12);
        return c;
    };
    auto edit = [&](int id) {
        auto* e = NewControl<QLineEdit>(id);
        e->setMaximumWidth(110);
        return e;
    };
    // A number field with its arrows, in one cell.
    auto spinField = [&](int id) {
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        QLineEdit* e = edit(id);
        box->addWidget(e);
        for (const SpinField& s : kSpins) {
            if (s.field != id)
                continue;
            auto* spin = NewControl<CNumberSpin>(s.spin);
            spin->SetBuddy(e);
            m_spinOf[id] = spin;
            box->addWidget(spin);
        }
        return box;
    };
    auto unitLabel = [&](const char* text) { return label(text); };
    auto check = [&](int id) { return NewControl<QCheckBox>(id); };

    grid->addWidget(label("Program number:"), row, 0);
    grid->addWidget(m_cbNumber, row++, 1, 1, 3);
    grid->addWidget(label("Memo:"), row, 0);
    grid->addWidget(m_cbMemo, row++, 1, 1, 3);

    grid->addWidget(label("  1 Home position"), row, 0);
    grid->addWidget(combo(1012), row++, 1, 1, 2);
    grid->addWidget(label("  2 Home positioning\n     rotation direction"), row, 0);
    grid->addWidget(combo(1074), row++, 1, 1, 2);
    {
        QCheckBox* sw = check(1203);
        sw->setText(Text(1203, QStringLiteral("3 Home positioning speed")));
        auto* cell = new QHBoxLayout;
        cell->addWidget(label("3 Home positioning speed"));
        cell->addWidget(sw);
        grid->addLayout(cell, row, 0);
        auto* values = new QHBoxLayout;
        values->addLayout(spinField(1085));
        values->addLayout(spinField(1201));
        grid->addLayout(values, row, 1);
        grid->addWidget(combo(1112), row++, 2);
    }
    {
        grid->addWidget(label("  4 Shift amount of home \n     position"), row, 0);
        auto* values = new QHBoxLayout;
        values->addLayout(spinField(1084));
        values->addLayout(spinField(1202));
        grid->addLayout(values, row, 1);
        grid->addWidget(combo(1011), row++, 2);
    }
    grid->addWidget(label("  5 Number of segment"), row, 0);
    grid->addLayout(spinField(1086), row++, 1);
    grid->addWidget(label("  6 Movement time"), row, 0);
    grid->addLayout(spinField(1087), row, 1);
    grid->addWidget(unitLabel("sec"), row++, 2);
    grid->addWidget(label("  7 Direction of turn"), row, 0);
    grid->addWidget(combo(1016), row++, 1, 1, 2);
    grid->addWidget(label("  8 Processing after stop"), row, 0);
    grid->addWidget(combo(1017), row++, 1, 1, 2);
    grid->addWidget(label("  9 DWELL"), row, 0);
    grid->addLayout(spinField(1088), row, 1);
    grid->addWidget(unitLabel("sec"), row++, 2);
    grid->addWidget(label(" 10 Brake"), row, 0);
    grid->addWidget(combo(1019), row++, 1, 1, 2);
    {
        QCheckBox* sw = check(1200);
        sw->setText(Text(1200, QStringLiteral("11 Delay timer")));
        grid->addWidget(sw, row, 0);
        grid->addLayout(spinField(1089), row, 1);
        grid->addWidget(unitLabel("sec"), row++, 2);
    }
    grid->addWidget(label("12 M code"), row, 0);
    grid->addWidget(combo(1075), row++, 1, 1, 2);
    {
        grid->addWidget(label("13 Output bit at M code"), row, 0);
        auto* bits = new QHBoxLayout;
        for (int id : {1023, 1025, 1026}) {
            auto* c = NewControl<QComboBox>(id);
            bits->addWidget(c);
        }
        grid->addLayout(bits, row++, 1, 1, 2);
    }
    // Settings 14 to 21: kept for what a program carries, never shown.
    const struct {
        int switchId;
        const char* text;
        int field;
        bool list;
        const char* unit;
    } hiddenRows[] = {
        {1199, "14 Cam curve", 1024, true, nullptr},
        {1192, "15 Acceleration and deceleration\n     time of MC2 curve", 1091, false, "sec"},
        {1193, "16 Torque limit", 1092, false, "%"},
        {1198, "17 Output 1 during indexing", 1093, false, "%"},
        {1197, "18 Output 2 during indexing", 1094, false, "%"},
        {1196, "19 M answer setting", 1029, true, nullptr},
        {1195, "20 Answer input for positioning\n    and home position return", 1031, true, nullptr},
        {1194, "21 Segment position range width\n    for equal segment designation", 1090, false, "Pulse"},
    };
    // Both the field and its spin are hidden, together with the unit label. The controls still
    // exist, so the data exchange and ApplyControls can reach them.
    for (const auto& h : hiddenRows) {
        QCheckBox* sw = check(h.switchId);
        sw->setText(Text(h.switchId, QString::fromUtf8(h.text)));
        sw->hide();
        grid->addWidget(sw, row, 0);
        if (h.list) {
            QComboBox* c = combo(h.field);
            c->hide();
            grid->addWidget(c, row, 1, 1, 2);
        } else {
            QHBoxLayout* cell = spinField(h.field);
            GetDlgItem(h.field)->hide();
            m_spinOf[h.field]->hide();
            grid->addLayout(cell, row, 1);
            QLabel* unit = unitLabel(h.unit);
            unit->hide();
            grid->addWidget(unit, row, 2);
        }
        ++row;
    }
    grid->addWidget(label("Explanation :"), row, 0, Qt::AlignTop);
    grid->addWidget(m_explain, row++, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    // The OK button stays hidden; OnOK only moves the focus to the next child.
    QPushButton* ok = NewButton(IDOK, QStringLiteral("OK"));
    ok->hide();
    QPushButton* close = NewButton(IDCANCEL, QStringLiteral("Close"));
    QPushButton* newButton = NewButton(1100, QStringLiteral("New"));
    QPushButton* change = NewButton(1101, QStringLiteral("Change"));
    QPushButton* copy = NewButton(1102, QStringLiteral("Copy"));
    QPushButton* del = NewButton(1098, QStringLiteral("Delete"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {close, newButton, change, copy, del, ok}) {
        // With autoDefault off, a focused button does not become the dialog's default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(grid, 1);
    main->addLayout(buttons);

    connect(newButton, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    // activated fires only on a user's choice, so the code's own setCurrentIndex calls do not
    // re-enter these handlers.
    connect(m_cbNumber, &QComboBox::activated, this, [this] { OnSelchangePrgNo(); });
    connect(m_cbMemo, &QComboBox::activated, this, [this] { OnSelchangeMemo(); });
    // Only these lists change other fields. The remaining lists just store their text.
    for (int id : {1012, 1112, 1011, 1017, 1019, 1075, 1024, 1025})
        connect(GetDlgItemAs<QComboBox>(id), &QComboBox::activated, this, [this, id] { OnSelchangeSetting(id); });
    for (int id : kSwitchIds)
        connect(GetDlgItemAs<QCheckBox>(id), &QCheckBox::clicked, this, [this, id] { OnSwitchClicked(id); });
    // The filter watches the two program lists and every control with an explanation. It also
    // watches 1085, 1084 and 1202, whose texts ShowExplanation builds itself.
    m_cbNumber->installEventFilter(this);
    m_cbMemo->installEventFilter(this);
    for (const Explanation& e : kExplanations)
        if (QWidget* w = GetDlgItem(e.id))
            w->installEventFilter(this);
    for (int id : {1085, 1084, 1202})
        GetDlgItem(id)->installEventFilter(this);
}

CTobunkatuDlg::~CTobunkatuDlg() = default;

// Without a type manager, the range is fixed at -540672 to 540671.
void CTobunkatuDlg::GetPositionRange(int& minimum, int& maximum) const
{
    if (m_pTypeMng) {
        m_pTypeMng->GetPositionRange(minimum, maximum);
        return;
    }
    minimum = -540672;
    maximum = 540671;
}

void CTobunkatuDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    CEqualSegmentProgram& s = m_settings;
    if (pDX->m_bSaveAndValidate) {
        DDX_IntText(pDX, 1086, s.m_nSegments);
        for (int id : {1087, 1088, 1089, 1091})
            DDX_DecimalText(pDX, id, s.m_fMoveTime);
        for (int id : {1092, 1093, 1094, 1090})
            DDX_IntText(pDX, id, s.m_nTorqueLimit);
        DDX_DecimalText(pDX, 1201, s.m_fHomeTime);
        DDX_IntText(pDX, 1202, s.m_lHomeShiftPulse);
        DDX_DecimalText(pDX, 1085, s.m_fHomeSpeed);
        DDX_DecimalText(pDX, 1084, s.m_fHomeShiftDeg);
    }
    // Most lists exchange the entry's text. 1112 and 1011 exchange its index.
    DDX_CBString(pDX, 1012, s.m_strHomePos);
    DDX_CBString(pDX, 1019, s.m_strBrake);
    DDX_CBString(pDX, 1075, s.m_strMCode);
    DDX_CBString(pDX, 1024, s.m_strCam);
    DDX_CBString(pDX, 1029, s.m_strMAnswer);
    DDX_CBString(pDX, 1074, s.m_strHomeDir);
    DDX_CBString(pDX, 1031, s.m_strAnswerInput);
    DDX_CBString(pDX, 1016, s.m_strDirection);
    DDX_CBString(pDX, 1017, s.m_strAfterStop);
    DDX_CBIndex(pDX, 1112, s.m_nHomeSpeedUnit);
    DDX_CBIndex(pDX, 1011, s.m_nHomeShiftUnit);
    DDX_CBString(pDX, 1023, s.m_strBit1);
    DDX_CBString(pDX, 1025, s.m_strBit2);
    DDX_CBString(pDX, 1026, s.m_strBit3);
    // The program lists select their entry by the whole text; the memo list
    // stands on the number list's entry.
    if (pDX->m_bSaveAndValidate) {
        s.m_strMemo = m_cbMemo->currentText();
        s.m_strPrgNo = m_cbNumber->currentText();
    } else {
        // An empty program number selects nothing in either list. The memo list takes the number
        // list's index, because SyncLists fills both in the same order.
        const int index = s.m_strPrgNo.isEmpty() ? -1 : m_cbNumber->findText(s.m_strPrgNo, Qt::MatchExactly);
        m_cbNumber->setCurrentIndex(index);
        m_cbMemo->setCurrentIndex(index);
    }

    IntField(pDX, 1086, s.m_nSegments, 1, 255);
    FloatField(pDX, 1087, s.m_fMoveTime, 0.01f, 100.0f);
    FloatField(pDX, 1088, s.m_fDwell, 0.01f, 99.99f);
    FloatField(pDX, 1089, s.m_fDelay, 0.01f, 99.99f);
    FloatField(pDX, 1091, s.m_fMC2Time, 0.01f, 50.0f);
    IntField(pDX, 1092, s.m_nTorqueLimit, 1, 100);
    IntField(pDX, 1093, s.m_nOutput1, 0, 99);
    IntField(pDX, 1094, s.m_nOutput2, 0, 99);
    IntField(pDX, 1090, s.m_lRangeWidth, 1, 270336);
    ExchangeCheck(pDX, 1199, s.m_bCam);
    ExchangeCheck(pDX, 1192, s.m_bMC2Time);
    ExchangeCheck(pDX, 1193, s.m_bTorqueLimit);
    ExchangeCheck(pDX, 1198, s.m_bOutput1);
    ExchangeCheck(pDX, 1197, s.m_bOutput2);
    ExchangeCheck(pDX, 1196, s.m_bMAnswer);
    ExchangeCheck(pDX, 1195, s.m_bAnswerInput);
    ExchangeCheck(pDX, 1194, s.m_bRangeWidth);
    ExchangeCheck(pDX, 1200, s.m_bDelay);
    FloatField(pDX, 1201, s.m_fHomeTime, 0.01f, 100.0f);
    int pulseMin = 0, pulseMax = 0;
    GetPositionRange(pulseMin, pulseMax);
    // The home shift in pulses is checked against the position range, the same range its arrows
    // got.
    IntField(pDX, 1202, s.m_lHomeShiftPulse, pulseMin, pulseMax);
    FloatField(pDX, 1085, s.m_fHomeSpeed, 1.0f, 100.0f);
    FloatField(pDX, 1084, s.m_fHomeShiftDeg, -360.0f, 360.0f);
    ExchangeCheck(pDX, 1203, s.m_bHomeSpeedSet);
}

// Fills the fixed lists first. Then a default m_controls fills 1074 and 1112 and sets the first
// visibility and enabling.
void CTobunkatuDlg::InitFieldCombos()
{
    for (const ListFill& l : kLists) {
        auto* box = GetDlgItemAs<QComboBox>(l.id);
        box->clear();
        if (l.blankFirst)
            box->addItem(QStringLiteral(" "));
        for (UINT id = l.first; id <= l.last; ++id)
            box->addItem(LoadStringId(id));
    }
    m_controls = CEqualSegmentControls();
    ApplyControls();
}

// A list is rebuilt only when its entries differ. It keeps its index when that still fits, and
// otherwise falls back to 0. For example, index 2 becomes 0 in a new two-entry list, and -1 also
// becomes 0. Each spin follows the enabled state of its field.
void CTobunkatuDlg::ApplyControls()
{
    auto refill = [](QComboBox* box, const QStringList& entries) {
        QStringList now;
        for (int i = 0; i < box->count(); ++i)
            now << box->itemText(i);
        if (now == entries)
            return;
        const int index = box->currentIndex();
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(index < entries.size() ? std::max(index, 0) : 0);
    };
    refill(GetDlgItemAs<QComboBox>(1074), m_controls.m_homeDirEntries);
    refill(GetDlgItemAs<QComboBox>(1112), m_controls.m_unitEntries);
    for (const auto& [id, visible] : m_controls.VisibleMap())
        if (QWidget* w = GetDlgItem(id))
            w->setHidden(!visible);
    for (const auto& [id, enabled] : m_controls.EnabledMap()) {
        if (QWidget* w = GetDlgItem(id)) {
            w->setEnabled(enabled);
            if (const auto spin = m_spinOf.find(id); spin != m_spinOf.end())
                spin->second->setEnabled(enabled);
        }
    }
}

// Rebuilds both lists from m_programs in the same order, so one index names the same program in
// both.
void CTobunkatuDlg::SyncLists()
{
    m_cbNumber->clear();
    m_cbMemo->clear();
    QStringList numbers;
    QStringList memos;
    for (const CEqualSegmentPrograms::Entry& e : m_programs.Entries()) {
        numbers << QString::number(e.number);
        memos << e.memo;
    }
    m_cbNumber->addItems(numbers);
    m_cbMemo->addItems(memos);
    m_cbNumber->setCurrentIndex(m_programs.Selected());
    m_cbMemo->setCurrentIndex(m_programs.Selected());
}

// With no program number, nothing is written, so a cleared selection never overwrites a slot.
void CTobunkatuDlg::WriteBack()
{
    if (!m_settings.m_strPrgNo.isEmpty())
        m_settings.GenerateProgram(m_programs.m_astrProgram, m_programs.m_astrMemo);
}

// Parsing the text overwrites the memo and number, so both are saved and restored; the lists own
// them. A zero result returns false and leaves m_controls unchanged.
bool CTobunkatuDlg::LoadProgram(int n)
{
    if (n < 0 || n >= CEqualSegmentProgram::SlotCount)
        return false;
    const QString memo = m_settings.m_strMemo;
    const QString number = m_settings.m_strPrgNo;
    const int result = m_settings.ParseProgramText(m_programs.m_astrProgram[static_cast<size_t>(n)]);
    m_settings.m_strMemo = memo;
    m_settings.m_strPrgNo = number;
    if (result == 0)
        return false;
    m_controls.EnableFieldsFromSelections(m_settings);
    ApplyControls();
    return true;
}

BOOL CTobunkatuDlg::OnInitDialog()
{
    // m_bInHandler stays set during setup, so focus events then run no handlers.
    m_bInHandler = true;
    for (const SpinField& s : kSpins) {
        auto* spin = GetDlgItemAs<CNumberSpin>(s.spin);
        // The pulse shift's arrows follow the position range instead of the table.
        if (s.field == 1202) {
            int lower = 0, upper = 0;
            GetPositionRange(lower, upper);
            spin->SetRange(lower, upper);
        } else {
            spin->SetRange(s.lower, s.upper);
        }
    }
    InitFieldCombos();
    CDialog::OnInitDialog();

    int pulseMin = 0, pulseMax = 0;
    GetPositionRange(pulseMin, pulseMax);
    m_programs.ListRecognised(pulseMin, pulseMax);
    SyncLists();
    const int last = m_programs.SelectedNumber();
    // A remembered selection is loaded with its number and memo. In edit mode with none, the
    // dialog asks for a new program. Cancelling that, or refusing to reuse a taken number, closes
    // the dialog with IDCANCEL, and m_bInHandler is cleared first.
    if (last >= 0) {
        const CEqualSegmentPrograms::Entry& e = m_programs.Entries()[m_programs.Selected()];
        m_settings.m_strPrgNo = QString::number(e.number);
        m_settings.m_strMemo = e.memo;
        LoadProgram(last);
        UpdateData(FALSE);
    } else if (m_bEditMode) {
        CNcNewDlg dlg(this);
        if (dlg.DoModal() != IDOK) {
            m_bInHandler = false;
            EndDialog(IDCANCEL);
            return FALSE;
        }
        const int k = dlg.m_nNumber;
        if (m_programs.IsTaken(k) && AfxMessageBox(3013, MB_OKCANCEL) != IDOK) {
            m_bInHandler = false;
            EndDialog(IDCANCEL);
            return FALSE;
        }
        m_programs.AppendAndSelect(k, dlg.m_strMemo);
        SyncLists();
        m_settings.m_strPrgNo = QString::number(k);
        m_settings.m_strMemo = dlg.m_strMemo;
        UpdateData(FALSE);
    }
    m_bInHandler = false;
    return TRUE;
}

void CTobunkatuDlg::OnOK() { focusNextChild(); }

// The dialog closes only after the fields pass and the question is confirmed. Then the current
// settings are written back and the programs marked.
void CTobunkatuDlg::OnCancel()
{
    if (!UpdateData(TRUE))
        return;
    if (AfxMessageBox(3050, MB_OKCANCEL) != IDOK)
        return;
    WriteBack();
    m_programs.MarkRecognised();
    EndDialog(IDCANCEL);
}

void CTobunkatuDlg::WarnNoProgram()
{
    RvMessageBoxId(this, 3049, LoadStringId(3049), LoadStringId(3053), MB_OK | MB_ICONWARNING);
}

// A free number passes at once. A taken one needs a confirmation.
bool CTobunkatuDlg::MayTake(int k)
{
    if (!m_programs.IsTaken(k))
        return true;
    return AfxMessageBox(3013, MB_OKCANCEL) == IDOK;
}

// The current settings are written into the old slot before m_programs.New. After that, m_settings
// holds the defaults for the new program.
void CTobunkatuDlg::OnNew()
{
    if (!UpdateData(TRUE))
        return;
    CNcNewDlg dlg(this);
    if (dlg.DoModal() != IDOK || !MayTake(dlg.m_nNumber))
        return;
    WriteBack();
    m_programs.New(dlg.m_nNumber, dlg.m_strMemo);
    m_settings.SetDefaultSettings();
    m_settings.m_strPrgNo = QString::number(dlg.m_nNumber);
    m_settings.m_strMemo = dlg.m_strMemo;
    m_controls.EnableFieldsFromSelections(m_settings);
    ApplyControls();
    SyncLists();
    UpdateData(FALSE);
}

// Renumbering moves the program without WriteBack. old < 0 means no program is selected.
void CTobunkatuDlg::OnChange()
{
    if (!UpdateData(TRUE))
        return;
    const int old = m_programs.SelectedNumber();
    if (m_settings.m_strPrgNo.isEmpty() || old < 0) {
        WarnNoProgram();
        return;
    }
    CNcChangeDlg dlg(this);
    dlg.m_nNumber = old;
    dlg.m_strMemo = m_settings.m_strMemo;
    if (dlg.DoModal() != IDOK || !MayTake(dlg.m_nNumber))
        return;
    m_programs.Change(old, dlg.m_nNumber, dlg.m_strMemo);
    m_settings.m_strPrgNo = QString::number(dlg.m_nNumber);
    m_settings.m_strMemo = dlg.m_strMemo;
    SyncLists();
}

void CTobunkatuDlg::OnCopy()
{
    if (!UpdateData(TRUE))
        return;
    if (m_settings.m_strPrgNo.isEmpty()) {
        WarnNoProgram();
        return;
    }
    // The copy is offered the selected number. The current settings are written back first, so the
    // copy takes them.
    CNcCopyDlg dlg(this);
    dlg.m_nNumber = m_programs.SelectedNumber();
    dlg.m_strMemo = m_settings.m_strMemo;
    if (dlg.DoModal() != IDOK || !MayTake(dlg.m_nNumber))
        return;
    WriteBack();
    m_programs.Copy(dlg.m_nNumber, dlg.m_strMemo);
    m_settings.m_strPrgNo = QString::number(dlg.m_nNumber);
    m_settings.m_strMemo = dlg.m_strMemo;
    SyncLists();
}

// After deleting, the defaults are shown and then every field is closed until a program is chosen.
// The two setFocus calls run both focus-in handlers and leave the focus on the number list.
// WriteBack does nothing there, because the number is cleared.
void CTobunkatuDlg::OnDelete()
{
    if (!UpdateData(TRUE))
        return;
    const int number = m_programs.SelectedNumber();
    if (m_settings.m_strPrgNo.isEmpty() || number < 0) {
        WarnNoProgram();
        return;
    }
    CNcDelDlg dlg(this);
    dlg.m_strNumber = m_settings.m_strPrgNo;
    dlg.m_strMemo = m_settings.m_strMemo;
    if (dlg.DoModal() != IDOK)
        return;
    m_programs.Delete(number);
    m_settings.m_strPrgNo.clear();
    m_settings.m_strMemo.clear();
    m_settings.SetDefaultSettings();
    m_controls.EnableFieldsFromSelections(m_settings);
    SyncLists();
    UpdateData(FALSE);
    m_controls.DisableAllFields();
    ApplyControls();
    m_cbMemo->setFocus();
    m_cbNumber->setFocus();
}

// Focusing a program list writes the current settings into their program text before another
// program can be chosen.
void CTobunkatuDlg::OnSetfocusPrgNo()
{
    ShowExplanation(kNumber);
    if (UpdateData(TRUE))
        WriteBack();
}

void CTobunkatuDlg::OnSetfocusMemo()
{
    ShowExplanation(kMemo);
    if (UpdateData(TRUE))
        WriteBack();
}

// The read happens before m_programs.Select, so m_settings is still checked as the previous
// program. The read takes the new number text from the list, and that number names the slot to
// load. The memo index is set again after the exchange so both lists stay aligned.
void CTobunkatuDlg::OnSelchangePrgNo()
{
    const int previous = m_programs.Selected();
    const int index = m_cbNumber->currentIndex();
    m_cbMemo->setCurrentIndex(index);
    if (!UpdateData(TRUE)) {
        // The fields still hold the program before: keep it selected, so
        // its settings never go into another program's slots.
        m_cbNumber->setCurrentIndex(previous);
        m_cbMemo->setCurrentIndex(previous);
        return;
    }
    m_programs.Select(index);
    if (!m_settings.m_strPrgNo.isEmpty())
        LoadProgram(m_settings.m_strPrgNo.toInt());
    UpdateData(FALSE);
    m_cbMemo->setCurrentIndex(index);
}

// A memo choice moves the number list to the same index and then takes the same path.
void CTobunkatuDlg::OnSelchangeMemo()
{
    m_cbNumber->setCurrentIndex(m_cbMemo->currentIndex());
    OnSelchangePrgNo();
}

// The listed fields get their first values before the read, so the new choice starts from values
// that pass the range checks. For example, choosing in 1112 writes "2" into 1085 and "1" into
// 1201. Lists 1075 and 1025 reset no fields.
void CTobunkatuDlg::OnSelchangeSetting(int listId)
{
    // Fields each list puts back to their first value before it acts.
    const struct {
        int list;
        std::initializer_list<std::pair<int, const char*>> fields;
    } presets[] = {
        {1012, {{1085, "2"}, {1201, "1.0"}, {1084, "0"}, {1202, "0"}}},
        {1112, {{1085, "2"}, {1201, "1"}}},
        {1011, {{1084, "0"}, {1202, "0"}}},
        {1017, {{1088, "1"}}},
        {1019, {{1089, "0.1"}}},
        {1024, {{1091, "1"}}},
    };
    for (const auto& p : presets)
        if (p.list == listId)
            for (const auto& [id, text] : p.fields)
                SetDlgItemText(id, QString::fromLatin1(text));
    if (!UpdateData(TRUE))
        return;
    switch (listId) {
    case 1012: m_controls.OnHomePosition(m_settings); break;
    case 1112: m_controls.OnSpeedUnit(m_settings); break;
    case 1011: m_controls.OnShiftUnit(m_settings); break;
    case 1017: m_controls.OnAfterStop(m_settings); break;
    case 1019: m_controls.OnBrake(m_settings); break;
    case 1075: m_controls.OnMCode(m_settings); break;
    case 1025: m_controls.OnSecondBit(m_settings); break;
    case 1024: m_controls.OnCam(m_settings); break;
    default: return;
    }
    // m_controls may have changed entries and states, so they are applied before the settings are
    // shown again.
    ApplyControls();
    UpdateData(FALSE);
}

// SwitchField may supply a field and a text, which are written before the read. A nonzero id
// returned by OnSwitch replaces the explanation.
void CTobunkatuDlg::OnSwitchClicked(int switchId)
{
    int field = 0;
    QString text;
    if (CEqualSegmentControls::SwitchField(switchId, field, text))
        SetDlgItemText(field, text);
    if (!UpdateData(TRUE))
        return;
    const unsigned explanation = m_controls.OnSwitch(switchId, m_settings);
    ApplyControls();
    if (explanation)
        m_explain->setText(LoadStringId(explanation));
}

// Runs when the focus leaves 1087, 1086 or 1024. Result 1 puts the corrected time into both the
// settings and field 1087. Message 3051 is shown with the corrected text formatted in.
void CTobunkatuDlg::OnKillfocusTimeFields()
{
    if (!UpdateData(TRUE))
        return;
    const CEqualSegmentProgram::MovementTimeCheck check =
        m_settings.CheckMovementTime(m_strDriverCam, m_fDriverMC2Time, m_nMaxSpeed);
    if (check.result == 1) {
        m_settings.m_fMoveTime = check.correctedTime;
        SetDlgItemText(1087, check.correctedText);
    }
    if (check.messageId == 3051)
        RvMessageBoxId(this, 3051, Format(LoadStringId(3051), check.correctedText), LoadStringId(3053),
                       MB_OK | MB_ICONWARNING);
    else if (check.messageId == 3052)
        RvMessageBoxId(this, 3052, LoadStringId(3052), LoadStringId(3053), MB_OK | MB_ICONWARNING);
}

// Field 1085 reads the data first; a home position text starting with '1' selects 4286, and any
// other selects 4287. 1084 and 1202 format the position range into their text. Other ids take the
// last match in kExplanations. An unknown id leaves the current text.
void CTobunkatuDlg::ShowExplanation(int controlId)
{
    UINT id = 0;
    if (controlId == 1085) {
        // Which speed it is depends on the home position: read it first.
        if (!UpdateData(TRUE))
            return;
        id = m_settings.m_strHomePos.startsWith(u'1') ? 4286 : 4287;
    } else if (controlId == 1084 || controlId == 1202) {
        int lower = 0, upper = 0;
        GetPositionRange(lower, upper);
        m_explain->setText(Format(LoadStringId(controlId == 1084 ? 4290 : 4291), lower, upper));
        return;
    } else {
        for (const Explanation& e : kExplanations)
            if (e.id == controlId)
                id = e.text;
    }
    if (id)
        m_explain->setText(LoadStringId(id));
}

// m_bInHandler blocks nested handling while a handler's message box or setFocus moves the focus.
// Events always pass on to the base class, so none is consumed.
bool CTobunkatuDlg::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusIn = event->type() == QEvent::FocusIn;
    const bool focusOut = event->type() == QEvent::FocusOut;
    if ((focusIn || focusOut) && !m_bInHandler) {
        // Focus that goes to a message box or comes back from one is no move
        // between fields.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool between = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        const int id = DlgItemId(watched);
        if (between) {
            m_bInHandler = true;
            if (focusIn && id == kNumber)
                OnSetfocusPrgNo();
            else if (focusIn && id == kMemo)
                OnSetfocusMemo();
            else if (focusIn)
                ShowExplanation(id);
            else if (id == 1087 || id == 1086 || id == 1024)
                OnKillfocusTimeFields();
            m_bInHandler = false;
        }
    }
    return CDialog::eventFilter(watched, event);
}
