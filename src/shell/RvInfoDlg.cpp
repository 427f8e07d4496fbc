/*
 * Builds and runs the read-only driver information dialog. The constructor lays out labelled edits
 * under fixed control ids. OnInitDialog fills them once from the numbered texts in m_info and adds
 * tool tips, so m_info has to be set before the dialog opens. Save hands the same record to
 * CRvInfoText to be written as a text file.
 */
#include "shell/RvInfoDlg.h"

#include "platform/FileDialogs.h"
#include "platform/StringTable.h"
#include "shell/MemoDlg.h"
#include "shell/RvInfoText.h"
#include "shell/RvSuiteApp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each field: its control, the record text and its tool tip.
struct Field {
    // Control id of the read-only line edit that shows the text.
    int id;
    int text;          // record text number (1-13)
    // Tool tip before it goes through Text(); an empty one leaves the control without a tool tip.
    const char* tip;
};

// Texts 11 and 13 are not listed, because their edits (1422 and 1180) get translated alarm texts
// in OnInitDialog. Text 12 has an empty tip, so the Programs edit gets no tool tip from this loop.
const Field kFields[] = {
    {1173, 1, "Model : [ L9M 1006 ]"},      {1021, 2, "Serial No. : [ L9M 1005 ]"},
    {1174, 3, "MTR Soft Ver : [ L9M 1003 ]"}, {1175, 4, "Cur Offset : [ L9M 1007 ]"},
    {1177, 5, "Org Offset : [ L9M 1008 ]"},   {1002, 6, "RV Type"},
    {1022, 7, "Serial No. : [ L9M 1004 ]"},   {1178, 8, "Soft Ver : [ L9M 1001 ]"},
    {1176, 9, "Soft Ver : [ L9M 1002 ]"},     {1184, 10, "Gain SW : [ L9M 1015 ]"},
    {1179, 12, ""},
};

} // namespace

CRvInfoDlg::CRvInfoDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("ROTIVEN information"));
    // Each field is a read-only line edit registered under its control id, so SetDlgItemText and
    // GetDlgItem can reach it later.
    auto field = [this](int id) {
        auto* e = NewControl<QLineEdit>(id);
        e->setReadOnly(true);
        return e;
    };
    // Row captions take negative ids counting down from -7, one per row made. This keeps them
    // apart from -1 to -6, which the section titles and the two alarm labels use.
    int nextTextId = -7;
    // Makes one group box with a grid: column 0 holds the caption of each (label, control id) pair
    // and column 1 holds its edit, one row per pair in the order given.
    auto section = [&](const QString& title, std::initializer_list<std::pair<const char*, int>> rows) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        int r = 0;
        for (const auto& [label, id] : rows) {
            QLabel* caption = NewLabel(nextTextId--, QString::fromUtf8(label));
            caption->setParent(box);
            grid->addWidget(caption, r, 0);
            grid->addWidget(field(id), r, 1);
            ++r;
        }
        return box;
    };
    // The left column holds the actuator, driver and gain sections. The right column holds the
    // programs section and the two alarm text areas. The Save and OK row goes under both.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(section(Text(-1, QStringLiteral("Actuator")),
                            {{"Model", 1173}, {"Serial No.", 1021}, {"Motor soft ver.", 1174},
                             {"Current offset", 1175}, {"Origin offset", 1177}}));
    left->addWidget(section(Text(-2, QStringLiteral("Driver")),
                            {{"Type", 1002}, {"Serial No.", 1022}, {"Soft ver. 1", 1178}, {"Soft ver. 2", 1176}}));
    left->addWidget(section(Text(-3, QStringLiteral("Gain information")), {{"Gain SW", 1184}}));
    auto* right = new QVBoxLayout;
    right->addWidget(section(Text(-4, QStringLiteral("Program")), {{"Programs", 1179}}));
    right->addWidget(NewLabel(-5, QStringLiteral("Alarm :")));
    auto* alarm = NewControl<QPlainTextEdit>(1422);
    alarm->setReadOnly(true);
    right->addWidget(alarm);
    right->addWidget(NewLabel(-6, QStringLiteral("Alarm information")));
    auto* history = NewControl<QPlainTextEdit>(1180);
    history->setReadOnly(true);
    right->addWidget(history);
    columns->addLayout(left);
    columns->addLayout(right);
    auto* box = new QVBoxLayout(this);
    box->addLayout(columns);
    QPushButton* save = NewButton(1182, QStringLiteral("Save"));
    // Save runs OnSaveText with the record already in m_info; it does not re-read the driver.
    connect(save, &QPushButton::clicked, this, [this] { OnSaveText(); });
    box->addLayout(ButtonRow({save, NewButton(IDOK, QStringLiteral("OK"))}));
}

CRvInfoDlg::~CRvInfoDlg() = default;

BOOL CRvInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const Field& f : kFields) {
        // kFields holds only numbers 1 to 13, and Text never returns null for those.
        SetDlgItemText(f.id, *m_info.Text(f.text));
        // A field's tool tip is its control's text in the module.
        if (*f.tip)
            GetDlgItem(f.id)->setToolTip(Text(f.id, QString::fromLatin1(f.tip)));
    }
    // The current alarms get their meanings added only when the stored type code is a newer driver
    // type. The history is cut to the two-character codes.
    SetDlgItemText(1422, CRvInfoText::BuildAlarmInformation(m_info.m_strAlarm, m_info.m_nType));
    SetDlgItemText(1180, CRvInfoText::BuildAlarmHistory(m_info.m_strAlarmHistory));
    // These two tool tips come from the string table instead of from kFields.
    GetDlgItem(1180)->setToolTip(LoadStringId(4437));
    GetDlgItem(1182)->setToolTip(LoadStringId(4438));
    return TRUE;
}

// Asks for a .txt path, defaulting to "NoName", with an overwrite prompt; Cancel there writes
// nothing.
void CRvInfoDlg::OnSaveText()
{
    CFileDialog file(FALSE, QStringLiteral("txt"), QStringLiteral("NoName"),
                     OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_OVERWRITEPROMPT, QStringLiteral("RvInfo(*.txt)|*.txt||"),
                     this);
    if (file.DoModal() != IDOK)
        return;
    // The memo is asked for once the file is created; Cancel leaves it empty.
    const auto askMemo = [this] {
        CMemoDlg memo(this);
        memo.DoModal();
        return memo.m_strMemo;
    };
    // The returned flag is not used: SaveTextFile has already shown any error to the user.
    CRvInfoText::SaveTextFile(file.GetPathName(), m_info, askMemo, AfxGetRvSuiteApp().GetCodePage());
}
