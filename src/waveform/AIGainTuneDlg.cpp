/*
 * Runs the start dialog of an AI gain tuning run: it shows the move time and angle, program
 * number, area choice and target graph, fills them from the tuner's condition and loads the stored
 * settings on opening. On OK it validates the fields, checks that a cell is marked when an area is
 * asked for, asks for confirmation and queries the driver for an alarm. Only with no alarm are the
 * values written back to the condition, the settings saved and the dialog closed with IDOK. The
 * Details and Area selection buttons open their own modal dialogs on the same document.
 */
#include "waveform/AIGainTuneDlg.h"

#include "driver/CommDlgAccess.h"
#include "driver/LinkMark.h"
#include "driver/MSCommDlg.h"
#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/NumericInput.h"
#include "shell/common/Utilities.h"
#include "waveform/AIGainRegistry.h"
#include "waveform/AIGainSettingDlg.h"
#include "waveform/AIGainTuneAreaSelDlg.h"
#include "waveform/DecimalCut.h"
#include "waveform/RvSpeedDoc.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

CAIGainTuneDlg::CAIGainTuneDlg(QWidget* parent, CRvSpeedDoc* doc, int graph)
    : CDialog(IDD, parent), m_nGraph(graph), m_pDoc(doc)
{
    // The area radio starts from the document's area mode: any non-zero mode selects Area
    // specified.
    if (m_pDoc)
        m_nAreaChoice = m_pDoc->m_nTuneAreaMode ? 1 : 0;
    SetCaption(QStringLiteral("AI Gain Tuning"));
    // Builds one row of caption, edit with a buddy spin, and unit label in the given grid row; the
    // edit and spin are found later by their ids.
    auto spinEdit = [this](QGridLayout* grid, int row, int captionId, const char* caption, int editId, int spinId,
                           int unitId, const char* unit) {
        auto* edit = NewControl<QLineEdit>(editId);
        edit->setMaximumWidth(70);
        auto* spin = NewControl<CNumberSpin>(spinId);
        spin->SetBuddy(edit);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(edit);
        pair->addWidget(spin);
        grid->addWidget(NewLabel(captionId, QString::fromUtf8(caption)), row, 0);
        grid->addLayout(pair, row, 1);
        grid->addWidget(NewLabel(unitId, QString::fromUtf8(unit)), row, 2);
    };

    auto* motion = new QGroupBox(Text(1652, QStringLiteral("Motor motion")), this);
    motion->setObjectName(DlgItemObjectName(1652));
    auto* motionGrid = new QGridLayout(motion);
    spinEdit(motionGrid, 0, 1655, "Move time", IDC_TIME, IDC_TIME_SPIN, 1667, "sec (0.01 to 9.00 sec)");
    spinEdit(motionGrid, 1, 1653, "Move angle", IDC_ANGLE, IDC_ANGLE_SPIN, 1666, "deg (1 to 360 deg)");
    motionGrid->setColumnStretch(3, 1);

    auto* program = new QGroupBox(Text(1742, QStringLiteral("Program")), this);
    program->setObjectName(DlgItemObjectName(1742));
    auto* programBox = new QVBoxLayout(program);
    auto* programRow = new QHBoxLayout;
    programRow->addWidget(NewLabel(1743, QStringLiteral("Program number")));
    auto* number = NewControl<QLineEdit>(IDC_PROGRAM);
    number->setMaximumWidth(70);
    programRow->addWidget(number);
    programRow->addStretch(1);
    programBox->addLayout(programRow);
    for (const auto& [id, text] :
         {std::pair{1745, "The number given and the next one are used to store the tuning programs."},
          std::pair{2125, "A program stored under these numbers is deleted."}}) {
        QLabel* note = NewLabel(id, QString::fromUtf8(text));
        note->setWordWrap(true);
        programBox->addWidget(note);
    }

    auto* area = new QGroupBox(Text(2118, QStringLiteral("Tuning area")), this);
    area->setObjectName(DlgItemObjectName(2118));
    auto* areaBox = new QHBoxLayout(area);
    auto* areaGroup = new QButtonGroup(this);
    for (const auto& [id, text] : {std::pair{IDC_NO_AREA, "No area specified"}, std::pair{IDC_AREA, "Area specified"}}) {
        auto* radio = NewControl<QRadioButton>(id);
        radio->setText(Text(id, QString::fromUtf8(text)));
        areaGroup->addButton(radio);
        areaBox->addWidget(radio);
        // Either radio toggling re-evaluates the Area selection button.
        connect(radio, &QRadioButton::toggled, this, [this] { UpdateAreaButton(); });
    }
    QPushButton* select = NewButton(IDC_AREA_SELECT, QStringLiteral("Area selection..."));
    connect(select, &QPushButton::clicked, this, [this] { OnBnClickedAreaSelect(); });
    areaBox->addWidget(select);
    areaBox->addStretch(1);

    auto* graphBox = new QGroupBox(Text(1918, QStringLiteral("Graph No. the waveform data are stored to")), this);
    graphBox->setObjectName(DlgItemObjectName(1918));
    auto* graphRow = new QHBoxLayout(graphBox);
    graphRow->addWidget(NewControl<QComboBox>(IDC_GRAPH));
    graphRow->addStretch(1);

    QLabel* cancelNote = NewLabel(1746, QStringLiteral("Cancel discards the detail settings."));
    cancelNote->setWordWrap(true);
    QPushButton* detail = NewButton(IDC_DETAIL, QStringLiteral("Details..."));
    connect(detail, &QPushButton::clicked, this, [this] { OnBnClickedDetail(); });

    auto* box = new QVBoxLayout(this);
    box->addWidget(motion);
    box->addWidget(program);
    box->addWidget(area);
    box->addWidget(graphBox);
    box->addWidget(cancelNote);
    box->addLayout(ButtonRow({detail, NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CAIGainTuneDlg::~CAIGainTuneDlg() = default;

CAIGainTuneCondition* CAIGainTuneDlg::Condition() const
{
    // Null without a document; each user of the condition in this dialog checks for it.
    return m_pDoc ? &m_pDoc->GetTuner().Condition() : nullptr;
}

BOOL CAIGainTuneDlg::OnInitDialog()
{
    // The spin ranges bound the arrows only; typed values are checked in DoDataExchange.
    GetDlgItemAs<CNumberSpin>(IDC_ANGLE_SPIN)->SetRange(1, 360);
    GetDlgItemAs<CNumberSpin>(IDC_TIME_SPIN)->SetRange(0, 9);
    auto* combo = GetDlgItemAs<QComboBox>(IDC_GRAPH);
    combo->clear();
    FillNumberCombo(combo);
    // The combo is refilled and set to the graph number given to the constructor.
    SetComboSelData(combo, m_nGraph);
    // The fields are filled from the condition before the stored settings are loaded into it.
    LoadFromCondition();
    LoadSettings();
    UpdateAreaButton();
    GetDlgItem(IDC_TIME)->setFocus();
    return TRUE;
}

void CAIGainTuneDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_DecimalText(pDX, IDC_ANGLE, m_dMoveAngle);
    DDX_DecimalText(pDX, IDC_TIME, m_dMoveTime);
    DDX_Text(pDX, IDC_ANGLE, m_dMoveAngle);
    DDV_MinMaxDouble(pDX, m_dMoveAngle, 1.0, 360.0);
    DDX_Text(pDX, IDC_TIME, m_dMoveTime);
    DDV_MinMaxDouble(pDX, m_dMoveTime, 0.01, 9.0);
    DDX_Text(pDX, IDC_PROGRAM, m_nProgramNo);
    // Capped at 998 because the check program takes the next number.
    DDV_MinMaxInt(pDX, m_nProgramNo, 0, 998);
    // m_nAreaChoice is 0 for No area specified and 1 for Area specified.
    DDX_Radio(pDX, IDC_NO_AREA, m_nAreaChoice);
}

void CAIGainTuneDlg::UpdateAreaButton()
{
    // The button is enabled only while Area specified is checked.
    if (QWidget* button = GetDlgItem(IDC_AREA_SELECT))
        button->setEnabled(IsDlgButtonChecked(IDC_AREA) == 1);
}

void CAIGainTuneDlg::LoadFromCondition()
{
    if (const CAIGainTuneCondition* c = Condition()) {
        m_dMoveAngle = c->m_dMoveAngle;
        m_dMoveTime = c->m_dMoveTime;
        m_nProgramNo = c->m_nProgramNo;
    }
    // Pushes the members to the controls, even when there is no condition.
    UpdateData(FALSE);
}

void CAIGainTuneDlg::LoadSettings()
{
    if (CAIGainTuneCondition* c = Condition())
        CAIGainRegistry::Load(*c);
}

void CAIGainTuneDlg::SaveSettings()
{
    const CAIGainTuneCondition* c = Condition();
    // A non-zero result from Save counts as a failure and only shows a warning; OnOK still closes
    // with IDOK.
    if (c && CAIGainRegistry::Save(*c) != 0)
        RvMessageBoxId(this, IDS_REGISTRY_FAILED, LoadStringId(IDS_REGISTRY_FAILED), QString(), MB_OK | MB_ICONWARNING);
}

void CAIGainTuneDlg::StoreToCondition()
{
    CAIGainTuneCondition* c = Condition();
    if (!c)
        return;
    // Cut on the decimal text the user typed: 0.29 s stays 0.29 s.
    c->m_dMoveAngle = CDecimalCut::Cut(m_dMoveAngle, 1);
    c->m_dMoveTime = CDecimalCut::Cut(m_dMoveTime, 2);
    // The test program is rebuilt after the cut values are in place, since it formats from them.
    c->FormatTestMoveText();
    c->m_nProgramNo = m_nProgramNo;
    // Reached only after Condition() returned non-null, which needs m_pDoc.
    m_pDoc->m_nGraph1 = GetComboSelData(GetDlgItemAs<QComboBox>(IDC_GRAPH));
}

void CAIGainTuneDlg::OnBnClickedDetail()
{
    // Invalid entries keep the detail dialog from opening; valid ones are in the members first.
    if (!UpdateData(TRUE))
        return;
    CAIGainSettingDlg dlg(this, m_pDoc);
    dlg.DoModal();
}

void CAIGainTuneDlg::OnBnClickedAreaSelect()
{
    // The selection dialog has no parent widget; it edits the document's cell marks itself and
    // only on its own OK.
    CAIGainTuneAreaSelDlg dlg(nullptr);
    dlg.SetDocument(m_pDoc);
    dlg.DoModal();
}

void CAIGainTuneDlg::OnOK()
{
    // A validation failure keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    // With an area asked for, at least one document cell mark must equal 1.
    if (m_nAreaChoice == 1) {
        bool any = false;
        // Without a document no mark is found, so this warns and stays open.
        if (m_pDoc)
            for (const auto& row : m_pDoc->m_cellMarks)
                for (int mark : row)
                    any = any || mark == 1;
        if (!any) {
            RvMessageBoxId(this, IDS_NO_AREA, LoadStringId(IDS_NO_AREA), QString(), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // Anything but OK in the confirmation keeps the dialog open.
    if (RvMessageBoxId(this, IDS_CONFIRM_START, LoadStringId(IDS_CONFIRM_START), QString(),
                       MB_OKCANCEL | MB_ICONQUESTION)
        != IDOK)
        return;
    CMSCommDlg* link = GetCommDlg();
    // Without a communication dialog the start dialog stays open with no message.
    if (!link)
        return;
    // When m_pRunHold is set, a CLinkMark on it is held until OnOK returns, covering the alarm
    // query.
    std::optional<CLinkMark> own;
    if (m_pRunHold)
        own.emplace(*m_pRunHold, IDS_AI_GAIN_TUNING);
    QString reply;
    // A failed query leaves the dialog open and changes nothing.
    if (!link->Query(QStringLiteral("L1\r\n"), reply))
        return;
    // Values are stored and saved only when the reply shows no alarm.
    if (IsNoAlarm(reply)) {
        StoreToCondition();
        SaveSettings();
        EndDialog(IDOK);
        return;
    }
    // An alarm ends the dialog with IDCANCEL, so the entered values are not stored.
    RvMessageBoxId(this, IDS_ALARM_PRESENT, LoadStringId(IDS_ALARM_PRESENT), QString(), MB_OK | MB_ICONWARNING);
    EndDialog(IDCANCEL);
}
