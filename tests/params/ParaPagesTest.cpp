// The wizard's pages without a display: the order of their checks and the
// messages they show, the rows each series shows or hides, the special values
// of parameters 11, 21 and 50, the I/O and filter pages' rules, and the
// explanations that follow the focus.
#include "params/WizardFixture.h"
#include "platform/DataExchange.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// Runs the wizard on the edit data; drive plays the user. The model as the
// wizard left it (its texts rebuilt) goes to out.
int RunWizard(CSBookWinDoc& doc, const std::function<void(CParaSheet1&)>& drive, CParaWizardModel* out = nullptr)
{
    // The script runs drive once the sheet's modal loop starts. Whatever drive leaves undone
    // decides the sheet's result.
    ScriptedDialogs script;
    CParaSheet1 sheet(QStringLiteral("Parameter setting"), &doc.m_typeMng);
    // The model is loaded from the document's parameters, store flags and parameter count. Tests
    // read the results from out, not from doc.
    sheet.Model().Load(doc.m_strParam, doc.m_nStoreFlag, doc.m_nParamCount);
    script.On<CParaSheet1>([&drive](CParaSheet1& s) { drive(s); });
    // DoModal returns the code the last button produced, such as ID_WIZFINISH, or IDCANCEL when
    // drive returns without finishing.
    const int result = sheet.DoModal();
    if (out)
        *out = sheet.Model();
    return result;
}

QString Focus(CParaPageBase& page, int id)
{
    // A synthetic FocusIn is sent straight to the control, so the explanation label updates
    // without the sheet being on screen.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(page.GetDlgItem(id), &in);
    return page.ExplanationLabel()->text();
}

// The text of the last message box, empty when none was shown.
QString LastBox(const ScriptedMessageBoxes& boxes)
{
    return boxes.Records().empty() ? QString() : boxes.Records().back().text;
}

// isHidden reports the widget's own hidden state, so the check holds while the sheet is not shown.
bool Hidden(CDialog& page, int id) { return page.GetDlgItem(id)->isHidden(); }
bool Enabled(CDialog& page, int id) { return page.GetDlgItem(id)->isEnabled(); }
QString ComboText(CDialog& page, int id) { return page.GetDlgItemAs<QComboBox>(id)->currentText(); }

// Text checks run for every field before any value is read; then each row's
// range in table order. The page stays until all pass.
TEST(WizardPages, TextChecksComeBeforeRangesAndKeepThePage)
{
    // A single run covers both checks: the text check, then the range check, then the framework's
    // own parse message.
    auto t = LoadedEditData(RvType::RP);
    ScriptedMessageBoxes& boxes = t->link.boxes();
    boxes.Clear();
    const int result = RunWizard(*t->doc, [&](CParaSheet1& s) {
        CParaPage1& p = s.Page1();
        // Parameter 2 comes before parameter 19 in table order, yet its range is not reported
        // first.
        p.SetDlgItemText(1012, QStringLiteral("99"));  // parameter 2, above 50
        p.SetDlgItemText(1159, QStringLiteral("1x"));  // parameter 19, no number
        Next(s);
        // Only the text message appears, the page stays at index 0, and focus moves to the field
        // that failed.
        EXPECT_EQ(boxes.Ids(), std::vector<int>{3092});
        EXPECT_EQ(s.GetActiveIndex(), 0);
        EXPECT_EQ(p.focusWidget(), p.GetDlgItem(1159));
        p.SetDlgItemText(1159, QStringLiteral("4000"));
        Next(s);
        ASSERT_EQ(boxes.Records().size(), 2u);
        // Now that all text parses, parameter 2's range check runs and shows the framework's
        // real-range message, naming 0.01 and 50.
        EXPECT_EQ(boxes.Records()[1].id, static_cast<int>(AFX_IDP_PARSE_REAL_RANGE));
        EXPECT_EQ(boxes.Records()[1].text, AfxFormatString(AFX_IDP_PARSE_REAL_RANGE, {"0.01", "50"}));
        EXPECT_EQ(s.GetActiveIndex(), 0);
        // A leading plus sign and a decimal value pass both checks.
        p.SetDlgItemText(1012, QStringLiteral("+2.5"));
        Next(s);
        EXPECT_EQ(s.GetActiveIndex(), 1);
        // Parameter 45 has no text check of its own: the framework's parse message.
        s.Page2().SetDlgItemText(1333, QStringLiteral("-"));
        Next(s);
        // The text "-" fails the framework's integer parse, and the page stays.
        EXPECT_EQ(LastBox(boxes), LoadStringId(AFX_IDP_PARSE_INT));
        EXPECT_EQ(s.GetActiveIndex(), 1);
        s.Page2().SetDlgItemText(1333, QStringLiteral("100"));
        NextToLastPage(s);
        Finish(s);
    });
    EXPECT_EQ(result, ID_WIZFINISH);
}

TEST(WizardPages, BackChecksThePageItLeaves)
{
    auto t = LoadedEditData(RvType::RP);
    ScriptedMessageBoxes& boxes = t->link.boxes();
    boxes.Clear();
    RunWizard(*t->doc, [&](CParaSheet1& s) {
        Next(s);
        // Back runs the same checks as Next before leaving the page.
        s.Page2().SetDlgItemText(1162, QStringLiteral("3000"));  // parameter 22, 0..2000
        Back(s);
        EXPECT_EQ(LastBox(boxes), AfxFormatString(AFX_IDP_PARSE_INT_RANGE, {"0", "2000"}));
        EXPECT_EQ(s.GetActiveIndex(), 1);
        // 2000 sits on the upper bound and is accepted.
        s.Page2().SetDlgItemText(1162, QStringLiteral("2000"));
        Back(s);
        EXPECT_EQ(s.GetActiveIndex(), 0);
        // The last page checks its own values on Back too.
        NextToLastPage(s);
        // The last page checks its own values on Back as well. 0 is below parameter 67's minimum
        // of 1.
        s.Page4().SetDlgItemText(1379, QStringLiteral("0"));  // parameter 67, 1..540672
        Back(s);
        EXPECT_EQ(s.GetActiveIndex(), 3);
        EXPECT_EQ(LastBox(boxes), AfxFormatString(AFX_IDP_PARSE_INT_RANGE, {"1", "540672"}));
    });
}

// Every series finishes without a message on what a read or a clear left,
// hidden rows included; page 2 shows exactly the rows the series offers.
TEST(WizardPages, EverySeriesFinishesWithItsHiddenRows)
{
    const struct {
        int n;
        int control;
        int unit;
    } offeredRows[] = {{26, 1166, 0},    {42, 1269, 0}, {45, 1333, 1340}, {46, 1351, 1341},
                       {47, 1352, 1342}, {48, 1337, 0}, {50, 1353, 1343}, {51, 1357, 0}};
    for (std::int16_t type : AllSeries()) {
        for (bool cleared : {false, true}) {
            // Loaded and cleared edit data both have to reach Finish without a single box,
            // including values in rows that stay hidden.
            auto t = cleared ? ClearedEditData(type) : LoadedEditData(type);
            t->link.boxes().Clear();
            const int result = RunWizard(*t->doc, [&](CParaSheet1& s) {
                Next(s);
                for (const auto& r : offeredRows) {
                    // The type manager decides per parameter whether the row is offered. Page 2
                    // must show exactly those rows.
                    const bool offered = t->doc->m_typeMng.IsKindSelectable(r.n) == 1;
                    EXPECT_EQ(Hidden(s.Page2(), r.control), !offered) << type << " PRM" << r.n;
                    if (r.unit) {
                        EXPECT_EQ(Hidden(s.Page2(), r.unit), !offered) << type << " PRM" << r.n;
                    }
                }
                // Two more Next calls reach the last of the four pages, where Finish is pressed.
                Next(s);
                Next(s);
                Finish(s);
            });
            EXPECT_EQ(result, ID_WIZFINISH) << type << (cleared ? " cleared" : " loaded");
            EXPECT_TRUE(t->link.boxes().Records().empty()) << type << (cleared ? " cleared" : " loaded");
        }
    }
}

// The wizard opens at the size of its largest step and keeps it from step
// to step.
TEST(WizardPages, TheWizardKeepsOneSizeFromStepToStep)
{
    auto t = LoadedEditData(RvType::NV);
    RunWizard(*t->doc, [&](CParaSheet1& s) {
        // The sheet is shown and events are processed so that layout settles before the first size
        // is taken.
        s.show();
        QCoreApplication::processEvents();
        const QSize first = s.size();
        // Steps 2 to 4 and one Back must all keep the size measured at step 1.
        for (int step = 2; step <= 4; ++step) {
            Next(s);
            QCoreApplication::processEvents();
            EXPECT_EQ(s.size(), first) << "step " << step;
        }
        Back(s);
        QCoreApplication::processEvents();
        EXPECT_EQ(s.size(), first) << "back to step 3";
        s.hide();
    });
}

// Parameter 50 takes its range or one of the encoder resolutions, which the
// explanation and the message both list.
TEST(WizardPages, EncoderResolutionTakesItsRangeOrTheListedValues)
{
    const QString five = QStringLiteral("65536, 131072, 262144, 524288, 1048576");
    const QString three = QStringLiteral("16896, 33792, 67584");
    const struct {
        std::int16_t type;
        const char* value;
        bool accepted;
        int max;
        QString list;
    } cases[] = {
        {RvType::YP, "1048576", true, 32768, five},  {RvType::YP, "1048575", false, 32768, five},
        {RvType::YP, "32768", true, 32768, five},    {RvType::RK, "67584", true, 8448, three},
        {RvType::NV, "9000", false, 8448, three},
    };
    for (const auto& c : cases) {
        auto t = LoadedEditData(c.type);
        ScriptedMessageBoxes& boxes = t->link.boxes();
        boxes.Clear();
        CParaWizardModel after;
        const int result = RunWizard(
            *t->doc,
            [&](CParaSheet1& s) {
                Next(s);
                // Focusing the field shows an explanation that ends with the allowed list after a
                // comma.
                const QString explanation = Focus(s.Page2(), 1353);
                EXPECT_TRUE(explanation.contains(QStringLiteral(", ") + c.list)) << explanation.toStdString();
                s.Page2().SetDlgItemText(1353, QString::fromLatin1(c.value));
                Next(s);
                EXPECT_EQ(s.GetActiveIndex(), c.accepted ? 2 : 1) << c.type << " " << c.value;
                if (!c.accepted) {
                    ASSERT_EQ(boxes.Ids(), std::vector<int>{3093});
                    // The message is formatted with 0, the series' maximum and the same list that
                    // the explanation shows.
                    EXPECT_EQ(boxes.Records()[0].text, Format(LoadStringId(3093), 0, c.max, c.list));
                    // Returning without Finish leaves the sheet to end with IDCANCEL, which the
                    // result check below expects.
                    return;
                }
                Next(s);
                Finish(s);
            },
            &after);
        EXPECT_EQ(result, c.accepted ? ID_WIZFINISH : IDCANCEL);
        if (c.accepted) {
            // The accepted value is stored with its unit appended.
            EXPECT_EQ(after.m_strParam[50], QString::fromLatin1(c.value) + QStringLiteral(" P/rev"));
        }
    }
}

TEST(WizardPages, DecelerationWithMaximumTorqueAndInfiniteAnswerTime)
{
    const struct {
        std::int16_t type;
        const char* p21;
        bool ticked;
        bool enabled;
        // Ticked shows edit 1174 and hides 1161, while unticked does the reverse. shown is the
        // text of whichever edit is visible.
        const char* shown;  // the edit in front
        const char* after;
    } cases[] = {
        {RvType::RK, "999 p/ms2", true, true, "999", "999 p/ms2"},
        {RvType::YP, "9999 p/ms2", true, true, "9999", "9999 p/ms2"},
        {RvType::YP, "999 p/ms2", false, true, "999", "999 p/ms2"},
        // The older series have no special rate: the value becomes 2.
        {RvType::P, "999 p/ms2", false, false, "2", "2 p/ms2"},
    };
    for (const auto& c : cases) {
        auto t = LoadedEditData(c.type);
        t->doc->m_strParam[21] = QString::fromLatin1(c.p21);
        CParaWizardModel after;
        RunWizard(
            *t->doc,
            [&](CParaSheet1& s) {
                Next(s);
                CParaPage2& p = s.Page2();
                EXPECT_EQ(p.IsDlgButtonChecked(1186), c.ticked ? 1u : 0u) << c.type;
                EXPECT_EQ(Enabled(p, 1186), c.enabled) << c.type;
                const int front = c.ticked ? 1174 : 1161;
                EXPECT_FALSE(Hidden(p, front)) << c.type;
                EXPECT_TRUE(Hidden(p, c.ticked ? 1161 : 1174)) << c.type;
                EXPECT_EQ(p.GetDlgItemText(front), QString::fromLatin1(c.shown)) << c.type;
                NextToLastPage(s);
                Finish(s);
            },
            &after);
        EXPECT_EQ(after.m_strParam[21], QString::fromLatin1(c.after)) << c.type;
    }

    // Ticking and clearing the boxes by hand.
    auto t = LoadedEditData(RvType::RK);
    t->doc->m_strParam[11] = QStringLiteral("999 sec");
    t->doc->m_strParam[21] = QStringLiteral("10 p/ms2");
    CParaWizardModel after;
    RunWizard(
        *t->doc,
        [&](CParaSheet1& s) {
            CParaPage1& p1 = s.Page1();
            EXPECT_EQ(p1.IsDlgButtonChecked(1206), 1u);
            EXPECT_FALSE(Hidden(p1, 1207));
            EXPECT_TRUE(Hidden(p1, 1153));
            EXPECT_EQ(p1.GetDlgItemText(1207), QStringLiteral("999"));
            p1.GetDlgItemAs<QCheckBox>(1206)->click();
            // Clearing the box on page 1 brings edit 1153 forward with 60, which is then stored as
            // "60 sec".
            EXPECT_FALSE(Hidden(p1, 1153));
            EXPECT_EQ(p1.GetDlgItemText(1153), QStringLiteral("60"));
            Next(s);
            // Ticking 1186 brings 1174 forward, so parameter 21 is stored from its 999 rather than
            // the 10 it held.
            s.Page2().GetDlgItemAs<QCheckBox>(1186)->click();
            EXPECT_FALSE(Hidden(s.Page2(), 1174));
            NextToLastPage(s);
            Finish(s);
        },
        &after);
    EXPECT_EQ(after.m_strParam[11], QStringLiteral("60 sec"));
    EXPECT_EQ(after.m_strParam[21], QStringLiteral("999 p/ms2"));
}

TEST(WizardPages, ChoicesAndExplanationsFollowTheSeries)
{
    for (std::int16_t type : {RvType::P, RvType::RK}) {
        // Newer series offer more items in the two combos and use their own explanation strings.
        const bool newGen = IsNewGen(type);
        auto t = LoadedEditData(type);
        RunWizard(*t->doc, [&](CParaSheet1& s) {
            CParaPage1& p1 = s.Page1();
            EXPECT_EQ(p1.GetDlgItemAs<QComboBox>(1011)->count(), newGen ? 3 : 2);
            EXPECT_EQ(Focus(p1, 1011), LoadStringId(newGen ? 4159 : 4790));
            // Parameter 1's explanation is formatted with its range, -540672 to 540671.
            EXPECT_EQ(Focus(p1, 1146), Format(LoadStringId(4157), -540672, 540671));
            EXPECT_EQ(Focus(p1, 1161), LoadStringId(4158));
            // Every other store box explains its row as the row's control does.
            for (const auto& row : CParaPage1::Rows())
                if (row.box && !row.boxExplain) {
                    EXPECT_EQ(Focus(p1, row.box), Focus(p1, row.control)) << type << " PRM" << row.n;
                    EXPECT_FALSE(p1.ExplanationLabel()->text().isEmpty()) << type << " PRM" << row.n;
                }
            Next(s);
            CParaPage2& p2 = s.Page2();
            EXPECT_EQ(p2.GetDlgItemAs<QComboBox>(1267)->count(), newGen ? 5 : 3);
            EXPECT_EQ(Focus(p2, 1267), LoadStringId(newGen ? 4193 : 4791));
            for (const auto& row : CParaPage2::Rows()) {
                EXPECT_EQ(Focus(p2, row.box), Focus(p2, row.control)) << type << " PRM" << row.n;
                const QString text = p2.ExplanationLabel()->text();
                // Page 2's explanations must have every %d and %s filled before they are shown.
                EXPECT_FALSE(text.isEmpty() || text.contains(QStringLiteral("%d")) || text.contains(QStringLiteral("%s")))
                    << type << " PRM" << row.n;
            }
            EXPECT_EQ(Focus(p2, 1186), Focus(p2, 1161));
        });
    }
}

// A value no item of the list offers keeps its text instead of becoming empty.
TEST(WizardPages, ChoiceValueWithoutItemKeepsItsText)
{
    auto t = LoadedEditData(RvType::P);
    // Both values have no item on a P, so the combos have no current item. The saved text must
    // still come back unchanged.
    t->doc->m_strParam[4] = QStringLiteral("3");   // the shorter way: newer series only
    t->doc->m_strParam[36] = QStringLiteral("4");  // four-bit selection: newer series only
    CParaWizardModel after;
    RunWizard(
        *t->doc,
        [&](CParaSheet1& s) {
            EXPECT_EQ(s.Page1().GetDlgItemAs<QComboBox>(1011)->currentIndex(), -1);
            NextToLastPage(s);
            Finish(s);
        },
        &after);
    EXPECT_EQ(after.m_strParam[4], QStringLiteral("3"));
    EXPECT_EQ(after.m_strParam[36], QStringLiteral("4"));
    // Parameter 1 goes through the same page and is stored exactly as loaded.
    EXPECT_EQ(after.m_strParam[1], t->doc->m_strParam[1]);
}

// The YP and every other series offer mode 7 for parameter 29; the wizard
// takes it as chosen.
TEST(WizardPages, ModeSevenIsOfferedForPowerOn)
{
    auto t = LoadedEditData(RvType::YP);
    CParaWizardModel after;
    RunWizard(
        *t->doc,
        [&](CParaSheet1& s) {
            Next(s);
            auto* combo = s.Page2().GetDlgItemAs<QComboBox>(1265);
            ASSERT_EQ(combo->count(), 4);
            // Index 3, the fourth item, is stored as the text of string 4860.
            combo->setCurrentIndex(3);
            NextToLastPage(s);
            Finish(s);
        },
        &after);
    EXPECT_EQ(after.m_strParam[29], LoadStringId(4860));
}

TEST(WizardPages, IoPageFixesWhatTheSeriesFixes)
{
    {
        auto t = LoadedEditData(RvType::P);
        // With the store flag set, the check confirms that fixed rows come out with their flag
        // cleared.
        t->doc->m_nStoreFlag[52] = 1;
        CParaWizardModel after;
        RunWizard(
            *t->doc,
            [&](CParaSheet1& s) {
                Next(s);
                Next(s);
                CParaPageIO& io = s.PageIO();
                EXPECT_EQ(ComboText(io, 1214), LoadStringId(4645));
                EXPECT_EQ(ComboText(io, 1215), LoadStringId(4647));
                EXPECT_EQ(ComboText(io, 1218), LoadStringId(4651));
                // Every control on the P's I/O page that the series fixes is disabled.
                for (int id : {1214, 1215, 1218, 1219, 1413, 1414, 1416, 1417})
                    EXPECT_FALSE(Enabled(io, id)) << id;
                EXPECT_EQ(io.IsDlgButtonChecked(1413), 0u);
                EXPECT_TRUE(Hidden(io, 1216));
                EXPECT_TRUE(Hidden(io, 1415));
                EXPECT_EQ(io.GetDlgItemAs<QComboBox>(1220)->itemText(0), QStringLiteral("0:") + LoadStringId(4100));
                // Leaving and coming back keeps the fixed functions.
                Back(s);
                Next(s);
                EXPECT_EQ(ComboText(io, 1214), LoadStringId(4645));
                Next(s);
                Finish(s);
            },
            &after);
        // The fixed text is stored, but its store flag ends at 0.
        EXPECT_EQ(after.m_strParam[52], LoadStringId(4645));
        EXPECT_EQ(after.m_nStoreFlag[52], 0);
    }
    for (std::int16_t type : {RvType::NV, RvType::RK}) {
        auto t = LoadedEditData(type);
        RunWizard(*t->doc, [&](CParaSheet1& s) {
            Next(s);
            Next(s);
            CParaPageIO& io = s.PageIO();
            // NV disables 1215 and 1414, fixed to string 4647, while RK leaves them open. Both
            // series disable 1220 and label its first item with string 4655.
            EXPECT_EQ(Enabled(io, 1215), type != RvType::NV) << type;
            EXPECT_EQ(Enabled(io, 1414), type != RvType::NV) << type;
            EXPECT_TRUE(Enabled(io, 1214)) << type;
            EXPECT_FALSE(Hidden(io, 1216)) << type;
            EXPECT_FALSE(Enabled(io, 1220)) << type;
            EXPECT_EQ(io.GetDlgItemAs<QComboBox>(1220)->itemText(0), LoadStringId(4655)) << type;
            if (type == RvType::NV) {
                EXPECT_EQ(ComboText(io, 1215), LoadStringId(4647));
            }
        });
    }
}

TEST(WizardPages, FilterPageShowsTheGroupsTheSeriesHas)
{
    const struct {
        std::int16_t type;
        const char* p83;
        bool tuning;
        bool tuningBox;
        bool gain;
        bool p72;
    } cases[] = {
        {RvType::K, nullptr, false, false, false, false}, {RvType::RK, nullptr, false, false, false, true},
        {RvType::RP, "0", true, false, false, true},      {RvType::RP, "5", true, true, false, true},
        {RvType::NV, "5", true, true, true, true},         {RvType::P, "5", true, true, false, false},
    };
    for (const auto& c : cases) {
        auto t = LoadedEditData(c.type);
        if (c.p83)
            t->doc->m_strParam[83] = QString::fromLatin1(c.p83);
        RunWizard(*t->doc, [&](CParaSheet1& s) {
            NextToLastPage(s);
            CParaPage4& p = s.Page4();
            EXPECT_EQ(Hidden(p, 1539), !c.tuning) << c.type;
            EXPECT_EQ(Hidden(p, 1148), !c.tuning) << c.type;
            EXPECT_EQ(Hidden(p, 1391), !c.tuning) << c.type;
            if (c.tuning) {
                EXPECT_EQ(Enabled(p, 1148), c.tuningBox) << c.type;
            }
            EXPECT_EQ(Hidden(p, 1543), !c.gain) << c.type;
            EXPECT_EQ(Hidden(p, 1395), !c.gain) << c.type;
            // Group box 1420 hides only when the series has neither the tuning nor the gain group.
            EXPECT_EQ(Hidden(p, 1420), !c.tuning && !c.gain) << c.type;
            EXPECT_EQ(Hidden(p, 1381), !c.p72) << c.type;
            EXPECT_EQ(Hidden(p, 1380), !c.p72) << c.type;
            if (c.tuning) {
                EXPECT_EQ(p.GetDlgItemText(1391), QString::fromLatin1(c.p83)) << c.type;
            }
            // Filter field 1359 has a value and box 1361 can be used when nothing is emptied.
            EXPECT_FALSE(p.GetDlgItemText(1359).isEmpty()) << c.type;
            EXPECT_TRUE(Enabled(p, 1361)) << c.type;
            Finish(s);
        });
    }

    // A filter group emptied on opening shows empty values and cannot be stored;
    // parameter 72 is checked where the series offers it.
    auto t = LoadedEditData(RvType::RP);
    // Clearing PRM64 empties the filter group. The store flag set on 62 then has to come back as
    // 0.
    t->doc->m_strParam[64].clear();
    t->doc->m_nStoreFlag[62] = 1;
    ScriptedMessageBoxes& boxes = t->link.boxes();
    boxes.Clear();
    CParaWizardModel after;
    const int result = RunWizard(
        *t->doc,
        [&](CParaSheet1& s) {
            NextToLastPage(s);
            CParaPage4& p = s.Page4();
            EXPECT_EQ(p.GetDlgItemText(1359), QString());
            EXPECT_FALSE(Enabled(p, 1361));
            EXPECT_EQ(p.IsDlgButtonChecked(1361), 0u);
            p.SetDlgItemText(1381, QStringLiteral("20"));
            Finish(s);
            // 20 is outside parameter 72's range of 0.1 to 10, so Finish shows the message and the
            // wizard stays open.
            EXPECT_EQ(LastBox(boxes), AfxFormatString(AFX_IDP_PARSE_REAL_RANGE, {"0.1", "10"}));
            p.SetDlgItemText(1381, QStringLiteral("0.54"));
            Finish(s);
        },
        &after);
    EXPECT_EQ(result, ID_WIZFINISH);
    // 0.54 is accepted and stored as 0.5.
    EXPECT_EQ(after.m_strParam[72], QStringLiteral("0.5"));
    // The emptied group stays empty and is not stored, even though its flag was set on opening.
    EXPECT_TRUE(after.m_strParam[62].isEmpty());
    EXPECT_EQ(after.m_nStoreFlag[62], 0);
}

// Every text the pages show exists in both languages, with the same
// placeholders in the same order.
TEST(WizardPages, TextsExistInBothLanguagesWithTheSamePlaceholders)
{
    // These fixed ids, plus 4644 to 4657, are checked together with every explanation and item id
    // taken from the page rows.
    std::vector<int> ids = {4167, 4745, 4746, 4747, 4748, 4749, 4858, 4100};
    for (int id = 4644; id <= 4657; ++id)
        ids.push_back(id);
    for (const auto* rows : {&CParaPage1::Rows(), &CParaPage2::Rows()})
        for (const auto& row : *rows) {
            // A zero id means the row has no such text, so it is skipped.
            for (int id : {row.explain, row.explainOld, row.boxExplain})
                if (id)
                    ids.push_back(id);
            for (const auto& item : row.items)
                ids.push_back(item.id);
        }
    // %d, %g and %s are matched. The lists are compared in order, so swapped placeholders fail as
    // well.
    const QRegularExpression placeholder(QStringLiteral("%[dgs]"));
    auto placeholders = [&placeholder](const QString& text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        return found;
    };
    for (int id : ids) {
        const QString en = LoadBuiltinString(StringLanguage::English, static_cast<UINT>(id));
        const QString ja = LoadBuiltinString(StringLanguage::Japanese, static_cast<UINT>(id));
        EXPECT_FALSE(en.isEmpty()) << id;
        EXPECT_FALSE(ja.isEmpty()) << id;
        // Both languages must yield the same placeholders in the same order, so formatting with
        // one set of arguments works for either.
        EXPECT_EQ(placeholders(en), placeholders(ja)) << id;
    }
}

} // namespace
