/*
 * Checks the parameter transfer between the edited document and a simulated driver across several
 * series. It covers the full read chain per series, the rule for parameter 61, stopping a read at
 * the first failed reply, and the value text used in writes. It also covers the grid dialog store,
 * the fixed store of parameters 1 to 82 per type, the combined program-and-parameter command, and
 * the conversion dialog grid. Each test builds a TransferTest fixture for one series and calls a
 * transfer object built over the fixture's link dialog, document and view. It then compares the
 * link's command transcript, the document fields and the recorded message box ids.
 */
#include "editdata/ParamNameIds.h"
#include "editdata/ParamSaveDlg.h"
#include "editdata/ParamChgDlg.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookParamTransfer.h"
#include "editdata/SBookProgramTransfer.h"
#include "editdata/TransferFixture.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "platform/VSFlexGrid.h"

#include <gtest/gtest.h>

namespace {

// Builds a new transfer object for each call, so every call sees the fixture's current document
// and link state.
CSBookParamTransfer Params(TransferTest& t)
{
    return CSBookParamTransfer(t.link.dlg(), *t.doc, t.view);
}

// Reading all, per series: the preparation, the parameters the series reads,
// the programs and, for the point-table series, the point table.
TEST(ReadChain, EverySeriesReadsWhatItsParameterInformationSays)
{
    // Runs the same chain for each of eight series: preparation, parameter read, program read,
    // then the point-table capability check.
    for (std::int16_t type : {RvType::K, RvType::QK, RvType::P, RvType::QP, RvType::RK, RvType::RP, RvType::NV,
                              RvType::YP}) {
        TransferTest t(type);
        // Places one program in the engine so that the later program read fetches exactly one
        // program, giving the final "L12 4".
        t.engine().SetProgram(4, QStringLiteral("O4;M30;"));
        // Preparation must succeed first. The transcript is cleared afterwards so that only the
        // parameter read's commands are compared.
        ASSERT_EQ(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(1, 1, 0), 1);
        t.link.ClearTranscript();
        ASSERT_EQ(Params(t).ReadParamsFromDriver(), 1) << type;
        QStringList expected;
        // Builds the expected requests from type manager flag A. A parameter without the flag is
        // never requested, and its document slot must stay empty.
        for (int n = 1; n <= 120; ++n) {
            if (!t.doc->m_typeMng.GetFlagA(n)) {
                EXPECT_TRUE(t.doc->m_strParam[n].isEmpty()) << type << " " << n;
                continue;
            }
            // Parameter 61 is requested only for the RK, RP, NV and YP series; the other four
            // series skip it even when flag A is set.
            const bool newGen = type == RvType::RK || type == RvType::RP || type == RvType::NV || type == RvType::YP;
            if (n == 61 && !newGen)
                continue;
            // Parameters 20, 27 and 87 use the "L9M" form, so n = 20 expects "L9M 20" while n = 21
            // expects "L9 21".
            expected << Format((n == 20 || n == 27 || n == 87) ? "L9M %d" : "L9 %d", n);
        }
        EXPECT_EQ(t.Commands(), expected) << type;
        EXPECT_FALSE(t.doc->m_strParam[1].isEmpty()) << type;

        t.link.ClearTranscript();
        ASSERT_EQ(CSBookProgramTransfer(t.link.dlg(), *t.doc, t.view).ReadProgramsFromDriver(1), 1);
        // The program read sends L89, then the directory request L13, then one L12 per listed
        // program number.
        EXPECT_EQ(t.Commands(), (QStringList{"L89", "L13", "L12 4"})) << type;
        // The document stores the program with an empty memo in front of the colon.
        EXPECT_EQ(t.doc->m_strProgram[4], QStringLiteral(":O4;M30;"));

        // Of the newer series, only RK, RP and YP have a point table; NV reads like the others but
        // is excluded here.
        const bool pointSeries = type == RvType::RK || type == RvType::RP || type == RvType::YP;
        EXPECT_EQ(IsPointTableCapable(*t.doc) && DriverSupportsPointTable(*t.doc), pointSeries) << type;
    }
}

TEST(ParamRead, Parameter61OnlyForAFieldbusInterface)
{
    for (const char* kind : {"0", "2"}) {
        TransferTest t(RvType::RK);
        // Sets the driver type and updates and syncs the type manager so that its flags match the
        // RK series before the read.
        t.doc->m_strDriverType = QStringLiteral("RK type");
        t.doc->UpdateTypeManager();
        t.doc->SyncTypeManager();
        t.doc->m_strIfSpec = QString::fromLatin1(kind);
        t.doc->m_strParam[61] = QStringLiteral("old");
        EXPECT_EQ(Params(t).ReadParamsFromDriver(), 1);
        // Only interface spec "2" adds "L9 61"; spec "0" leaves it out even though the old value
        // is present.
        EXPECT_EQ(t.Commands().contains(QStringLiteral("L9 61")), kind[0] == '2') << kind;
    }
}

TEST(ParamRead, FirstFailedReplyEndsTheRead)
{
    TransferTest t(RvType::P);
    t.doc->m_strParam[5] = QStringLiteral("old5");
    t.doc->m_strParam[9] = QStringLiteral("old9");
    // An empty forced reply to "L9 5" counts as a failed reply.
    t.engine().ForceReply(QStringLiteral("L9 5"), QString());
    EXPECT_EQ(Params(t).ReadParamsFromDriver(), 0);
    // "L9 5" being the last command shows that nothing after parameter 5 was requested.
    EXPECT_EQ(t.Commands().last(), QStringLiteral("L9 5"));
    // Both the failing parameter and a later one keep their old document values.
    EXPECT_EQ(t.doc->m_strParam[5], QStringLiteral("old5"));
    EXPECT_EQ(t.doc->m_strParam[9], QStringLiteral("old9"));
    EXPECT_EQ(t.doc->m_strParam[1], t.engine().Param(1));  // read, not yet in display form
}

// ValueText keeps only the leading number and prints it with four decimals. Leading blanks are
// skipped, so "  -20 pulse" gives "-20.0000", and text with no leading number gives "0.0000".
TEST(ParamValue, LeadingNumberWithFourDecimals)
{
    EXPECT_EQ(CSBookParamTransfer::ValueText(QStringLiteral("1.5 sec")), QStringLiteral("1.5000"));
    EXPECT_EQ(CSBookParamTransfer::ValueText(QStringLiteral("3:MC2")), QStringLiteral("3.0000"));
    EXPECT_EQ(CSBookParamTransfer::ValueText(QStringLiteral("  -20 pulse")), QStringLiteral("-20.0000"));
    EXPECT_EQ(CSBookParamTransfer::ValueText(QStringLiteral("MS")), QStringLiteral("0.0000"));
}

// Every parameter holds its own number, and only 1, 2, 3, 5 and 9 have the store flag. Parameter 2
// holds "1.5 sec" so that the value text conversion shows up in the writes.
class GridStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 120; ++n) {
            t.doc->m_strParam[n] = QString::number(n);
            t.doc->m_nStoreFlag[n] = (n == 1 || n == 2 || n == 3 || n == 5 || n == 9) ? 1 : 0;
        }
        t.doc->m_strParam[2] = QStringLiteral("1.5 sec");
    }
    int Run() { return Params(t).StoreParamsToDriver(); }
    // Expected writes are the store-flagged parameters that also have flag B for the series, in
    // number order, each as "L7 n value".
    QStringList Expected() const
    {
        QStringList out;
        for (int n : {1, 2, 3, 5, 9})
            if (t.doc->m_typeMng.GetFlagB(n))
                out << Format("L7 %d %s", n, CSBookParamTransfer::ValueText(t.doc->m_strParam[n]));
        return out;
    }

    TransferTest t{RvType::P};
    ScriptedDialogs script;
};

TEST_F(GridStore, OkWritesTheFlaggedParametersTheSeriesStores)
{
    int rows = 0;
    script.On<CParamSaveDlg>([&](CParamSaveDlg& d) {
        // The grid row count is captured inside the dialog callback, before OK ends the dialog.
        rows = d.m_grid->Rows();
        EXPECT_EQ(d.m_grid->TextMatrix(3, 0), QStringLiteral("PRM3"));
        // Row 3 is parameter 3, which has the store flag, so its flag column reads "ON".
        EXPECT_EQ(d.m_grid->TextMatrix(3, 2), QStringLiteral("ON"));
        d.OnOK();
    });
    EXPECT_EQ(Run(), 1);
    int inUse = 0;
    for (int n = 1; n <= 120; ++n)
        inUse += t.doc->m_typeMng.GetFlagB(n) ? 1 : 0;
    // The grid has one header row plus one row per flag-B parameter.
    EXPECT_EQ(rows, inUse + 1);
    EXPECT_EQ(t.Commands(), Expected());
    // "1.5 sec" travels as "1.5000", which shows the value text conversion.
    EXPECT_TRUE(t.Commands().contains(QStringLiteral("L7 2 1.5000")));
}

TEST_F(GridStore, CancelSendsNothing)
{
    // Cancelling the dialog is not a failure: the result stays 1 and no write is sent.
    script.Reply<CParamSaveDlg>(IDCANCEL);
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(t.Commands().isEmpty());
}

TEST_F(GridStore, ARefusedWriteInTheMiddleFailsTheStoreButAllAreSent)
{
    script.Reply<CParamSaveDlg>(IDOK);
    // A refusal of the write for parameter 3 sets the result to 0, yet the writes for 5 and 9 are
    // still sent.
    t.engine().ForceRefusal(QStringLiteral("L7 3 *"));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(t.Commands(), Expected());
}

TEST_F(GridStore, NoParameterDataSaysSo)
{
    // An empty parameter 1 counts as no parameter data. Message 3036 is shown and the dialog never
    // opens, and the result is still 1.
    t.doc->m_strParam[1].clear();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3036});
    EXPECT_EQ(script.Records().size(), 0u);
}

TEST(FixedStore, WritesTheFixedSetByType)
{
    // Each case gives a series, its driver type name, and whether parameters 42 and 72 belong to
    // its fixed set.
    const struct {
        std::int16_t type;
        const char* name;
        bool with42, with72;
    } cases[] = {
        {RvType::K, "K type", false, false},
        {RvType::QK, "QK type", false, true},
        {RvType::P, "P type", true, false},
        {RvType::RP, "RP type", true, true},
    };
    for (const auto& c : cases) {
        TransferTest t(c.type);
        t.doc->m_strDriverType = QString::fromLatin1(c.name);
        for (int n = 1; n <= 120; ++n)
            t.doc->m_strParam[n] = QStringLiteral("1");
        // A value that starts with a blank is skipped, as is the empty parameter 8.
        t.doc->m_strParam[7] = QStringLiteral(" 1");  // a blank first: left out
        t.doc->m_strParam[8].clear();
        EXPECT_EQ(Params(t).StoreParams1To82(), 1) << c.name;
        QStringList expected;
        for (int n = 1; n <= 82; ++n) {
            // The fixed set: 1 to 17 except the two skipped above, 19, 21 to 23, 27 to 39, 45, 62
            // to 67, 70, 71, 80 to 82, plus 42 and 72 by type.
            const bool fixed = (n <= 17 && n != 7 && n != 8) || n == 19 || (n >= 21 && n <= 23)
                               || (n >= 27 && n <= 39) || n == 45 || (n >= 62 && n <= 67) || n == 70 || n == 71
                               || n >= 80 || (n == 42 && c.with42) || (n == 72 && c.with72);
            if (fixed)
                expected << Format("L7 %d 1.0000", n);
        }
        EXPECT_EQ(t.Commands(), expected) << c.name;
    }
}

TEST(FixedStore, AnyRefusalOrNothingSentIsAFailure)
{
    {
        TransferTest t(RvType::P);
        t.doc->m_strDriverType = QStringLiteral("P type");
        for (int n = 1; n <= 82; ++n)
            t.doc->m_strParam[n] = QStringLiteral("1");
        // The refusal of parameter 10 makes the result 0, but the writes continue through
        // parameter 82.
        t.engine().ForceRefusal(QStringLiteral("L7 10 *"));
        EXPECT_EQ(Params(t).StoreParams1To82(), 0);
        EXPECT_EQ(t.Commands().last(), QStringLiteral("L7 82 1.0000"));
    }
    TransferTest t(RvType::P);
    // With no parameter data, this store returns 0, unlike the grid store, which returns 1 after
    // the same 3036 message.
    EXPECT_EQ(Params(t).StoreParams1To82(), 0);
    EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3036});
}

TEST(StorePrgParam, TypeGateModeSixAndTheCombinedStore)
{
    {
        TransferTest t(RvType::NV);
        t.doc->m_strDriverType = QStringLiteral("NV type");
        // The NV series is turned away with message 3025 before any command is sent.
        Params(t).OnStorePrgParam();
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3025});
        EXPECT_TRUE(t.Commands().isEmpty());
    }
    {
        TransferTest t(RvType::P);
        // In driver mode 6, only "L21" is sent, then message 3029 ends the command.
        t.engine().SetMode(6);
        Params(t).OnStorePrgParam();
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3029});
        EXPECT_EQ(t.Commands(), QStringList{"L21"});
    }
    {
        TransferTest t(RvType::P);
        // Cancelling the confirmation 3056 stops the command after "L21".
        t.link.boxes().Answer(IDCANCEL);
        Params(t).OnStorePrgParam();
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3056});
        EXPECT_EQ(t.Commands(), QStringList{"L21"});
    }
    TransferTest t(RvType::P);
    for (int n = 1; n <= 82; ++n)
        t.doc->m_strParam[n] = QStringLiteral("1");
    t.doc->m_strProgram[6] = QStringLiteral(":O6;M30;");
    // Recounting makes the document's program count include slot 6 before the combined store.
    t.doc->RecountPrograms();
    Params(t).OnStorePrgParam();
    // Confirmation 3056 comes first and message 3030 comes last. The listing is refreshed once,
    // parameter 42 is written for the P series, and the program goes last without its colon
    // prefix.
    EXPECT_EQ(t.link.BoxIds(), (std::vector<int>{3056, 3030}));
    EXPECT_EQ(t.view.listings, 1);
    EXPECT_TRUE(t.Commands().contains(QStringLiteral("L7 42 1.0000")));
    EXPECT_EQ(t.Commands().last(), QStringLiteral("L11 O6;M30;"));
    EXPECT_EQ(t.engine().Program(6), QStringLiteral("O6;M30;"));
}

TEST(ParamGrids, NamesAndTheConversionResults)
{
    ScriptedDialogs script;
    CParamChgDlg dlg;
    const struct {
        int number;
        std::int16_t result;
    } rows[] = {{3, 0}, {52, 1}, {43, 2}};
    for (const auto& r : rows) {
        // SetConvertRow takes pointers to the parameter number, its name id and a use flag, plus
        // the conversion result.
        int n = r.number, id = ParamNameIds[r.number], use = 1;
        dlg.SetConvertRow(&n, &id, &use, r.result);
    }
    script.On<CParamChgDlg>([](CParamChgDlg& d) {
        // The grid rows come out in parameter-number order (3, 43, 52), not in the order they were
        // added. Results map 0 to "OK", 1 to "NG" and 2 to "N/A".
        ASSERT_EQ(d.m_grid->Rows(), 4);
        EXPECT_EQ(d.m_grid->TextMatrix(0, 2), QStringLiteral("Convert"));
        EXPECT_EQ(d.m_grid->TextMatrix(1, 0), QStringLiteral("PRM3"));
        EXPECT_TRUE(d.m_grid->TextMatrix(1, 1).startsWith(QStringLiteral("Home position offset amount")));
        EXPECT_EQ(d.m_grid->TextMatrix(1, 2), QStringLiteral("OK"));
        EXPECT_EQ(d.m_grid->TextMatrix(2, 1), QString());  // 43 has no name
        EXPECT_EQ(d.m_grid->TextMatrix(2, 2), QStringLiteral("N/A"));
        EXPECT_EQ(d.m_grid->TextMatrix(3, 1), QStringLiteral("Function selection of I/O input signal 14 (bit9)"));
        EXPECT_EQ(d.m_grid->TextMatrix(3, 2), QStringLiteral("NG"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Parameter conversion confirmation"));
        d.OnOK();
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(CParamSaveDlg::GetIoParamName(61), QString());
}

} // namespace
