/*
 * Lays out a form group and an axis group of radios for each of the two graphs. Whenever a radio
 * is clicked, the handlers keep that graph's form and axis consistent. The four indexes live in
 * m_nForm1, m_nAxis1, m_nForm2 and m_nAxis2 and reach the radios through DoDataExchange.
 * CodeFromIndexes and IndexesFromCode translate between one graph's index pair and a single graph
 * code.
 */
#include "waveform/ScopeDlg.h"

#include "platform/DataExchange.h"

#include <QLabel>
#include <QPushButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// First radio of each group: graph 1 form and axis, graph 2 form and axis.
constexpr int kForm1 = 1980, kAxis1 = 1983, kForm2 = 1986, kAxis2 = 1989;
// The texts are in index order: entry i of a group is radio firstId + i, and i is the index its
// click handler passes on.
constexpr const char* kFormTexts[] = {"Wave", "Gain", "Phase"};
constexpr const char* kAxisTexts[] = {"Time", "LogHz", "Liner"};

} // namespace

CScopeDlg::CScopeDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Scope"));
    auto* grid = new QGridLayout;
    // Group frames take ids -1 to -4, apart from the -10 and -11 of the graph labels.
    int label = -1;
    auto addGroup = [&](int firstId, const char* const* texts, int graph, bool form, int row, int column) {
        auto* frame = new QGroupBox(Text(label--, QString::fromLatin1(form ? "Form" : "Axis")), this);
        auto* inner = new QVBoxLayout(frame);
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            auto* radio = NewControl<QRadioButton>(firstId + i);
            radio->setText(Text(firstId + i, QString::fromLatin1(texts[i])));
            group->addButton(radio);
            inner->addWidget(radio);
            // Each lambda captures the graph, whether the group is a form group, and the radio's
            // index, so two handlers serve all twelve radios.
            connect(radio, &QRadioButton::clicked, this, [this, graph, form, i] {
                form ? OnFormChosen(graph, i) : OnAxisChosen(graph, i);
            });
        }
        grid->addWidget(frame, row, column);
    };
    grid->addWidget(NewLabel(-10, QStringLiteral("Graph 1")), 0, 0);
    addGroup(kForm1, kFormTexts, 1, true, 1, 0);
    addGroup(kAxis1, kAxisTexts, 1, false, 1, 1);
    grid->addWidget(NewLabel(-11, QStringLiteral("Graph 2")), 2, 0);
    addGroup(kForm2, kFormTexts, 2, true, 3, 0);
    addGroup(kAxis2, kAxisTexts, 2, false, 3, 1);

    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

// Only gain and phase have codes of their own, and the axis only separates log Hz from everything
// else. Gain over linear gives 1 and gain over log Hz gives 2; the wave form gives 0 whatever the
// axis.
int CScopeDlg::CodeFromIndexes(int form, int axis)
{
    switch (form) {
    case kGain: return axis == kLogHz ? 2 : 1;
    case kPhase: return axis == kLogHz ? 4 : 3;
    default: return 0;
    }
}

// Codes outside 1 to 4 fall back to wave over time, and a frequency code without log Hz maps to
// the linear axis, as code 3 gives phase over linear.
void CScopeDlg::IndexesFromCode(int code, int& form, int& axis)
{
    switch (code) {
    case 1: form = kGain; axis = kLinear; break;
    case 2: form = kGain; axis = kLogHz; break;
    case 3: form = kPhase; axis = kLinear; break;
    case 4: form = kPhase; axis = kLogHz; break;
    default: form = kWave; axis = kTime; break;
    }
}

void CScopeDlg::OnFormChosen(int graph, int form)
{
    // The radios are read into the members first, so writing them back at the end leaves the other
    // graph's choices as they are shown.
    UpdateData(TRUE);
    int& f = graph == 1 ? m_nForm1 : m_nForm2;
    int& a = graph == 1 ? m_nAxis1 : m_nAxis2;
    f = form;
    // Wave forces the time axis, and a spectrum form over time switches to log Hz. Choosing Phase
    // while the axis is Time gives Phase over LogHz; choosing it over Liner keeps Liner.
    if (form == kWave)
        a = kTime;
    else if (a == kTime)
        a = kLogHz;
    UpdateData(FALSE);
}

void CScopeDlg::OnAxisChosen(int graph, int axis)
{
    UpdateData(TRUE);
    int& f = graph == 1 ? m_nForm1 : m_nForm2;
    int& a = graph == 1 ? m_nAxis1 : m_nAxis2;
    a = axis;
    // Mirrors OnFormChosen: Time forces Wave, and a frequency axis chosen under Wave switches the
    // form to Gain.
    if (axis == kTime)
        f = kWave;
    else if (f == kWave)
        f = kGain;
    UpdateData(FALSE);
}

void CScopeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, kForm1, m_nForm1);
    DDX_Radio(pDX, kAxis1, m_nAxis1);
    DDX_Radio(pDX, kForm2, m_nForm2);
    DDX_Radio(pDX, kAxis2, m_nAxis2);
}
