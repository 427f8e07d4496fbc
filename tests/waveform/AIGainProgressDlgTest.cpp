/*
 * Tests the progress box of a tuning run: where Place puts it against the main window and the
 * screen, how it turns the document's cell, identity and run state into texts, and how Cancel or
 * Escape asks once before setting the abort flag. The fixture hands the box the int abort, so the
 * tests set and read that int to see what the box reads and writes.
 */
#include "WaveformTestSupport.h"

#include "waveform/AIGainProgressDlg.h"
#include "waveform/RvSpeedDoc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace {

class ProgressDlgTest : public WaveformTest {
protected:
    QString Status() { return dlg.GetDlgItemText(1731); }
    QPushButton* Button() { return dlg.GetDlgItemAs<QPushButton>(IDCANCEL); }

    // Declared before dlg, like main and view, so all exist when dlg is built from them;
    // destruction runs in reverse, so dlg goes before main deletes view with it.
    int abort = 0;
    QWidget main;
    QWidget* view = new QWidget(&main);
    CAIGainProgressDlg dlg{view, abort};
};

TEST(ProgressPlacement, LeftOfTheMainWindowElseRightElseCentredAtTheViewsTop)
{
    // With a 250-wide box: main at x 300 leaves 300 - 250 = 50 on the left; main at x 100 leaves
    // no room, so x is its right edge 100 + 800 = 900; main reaching 1800 blocks both sides, so x
    // is (1920 - 250) / 2 = 835. y is the view's top, 180, unless that is above the screen, then
    // (1080 - 150) / 2 = 465.
    const QRect screen(0, 0, 1920, 1080);
    const QSize box(250, 150);
    const struct {
        const char* name;
        QRect main;
        QRect view;
        int x, y;
        bool move;
    } cases[] = {
        {"room on the left", {300, 100, 800, 600}, {310, 180, 300, 400}, 50, 180, true},
        {"room on the right only", {100, 100, 800, 600}, {110, 180, 300, 400}, 900, 180, true},
        {"no room either side", {100, 100, 1700, 600}, {110, 180, 300, 400}, 835, 180, true},
        {"view above the screen", {300, 100, 800, 600}, {310, -20, 300, 400}, 50, 465, true},
        {"exactly at the left edge and the top", {250, 0, 800, 600}, {250, 0, 300, 400}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CAIGainProgressDlg::Placement p = CAIGainProgressDlg::Place(c.main, screen, box, c.view);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.move, c.move);
    }
    // A box larger than the screen is never put at a negative place.
    const auto p = CAIGainProgressDlg::Place({100, 100, 1700, 600}, screen, {2000, 1200}, {0, -5, 10, 10});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_FALSE(p.move);
}

TEST_F(ProgressDlgTest, ShowsTheCellInHexAndTheStatusOfTheTuneResultView)
{
    CRvSpeedDoc doc;
    // Record gains 10 and 15 show as the hex digits A and F, and tune result view 6 picks the
    // second speed priority text.
    doc.GetTuner().ResetRecord(10, 15);
    doc.GetTuner().Table().SetFileIdentity(QStringLiteral("50000"), QStringLiteral("0.5"));
    doc.m_nTuneResultView = 6;
    dlg.UpdateProgress(&doc);
    EXPECT_EQ(dlg.GetDlgItemText(1735), QStringLiteral("A"));
    EXPECT_EQ(dlg.GetDlgItemText(1736), QStringLiteral("F"));
    EXPECT_EQ(dlg.GetDlgItemText(1739), QStringLiteral("50000"));
    EXPECT_EQ(dlg.GetDlgItemText(1740), QStringLiteral("0.5"));
    EXPECT_EQ(Status(), QStringLiteral("Speed priority mode running (2/2)"));

    const struct {
        int state;
        const char* text;
    } states[] = {{1, "AI gain tuning running..."}, {2, "Auto tuning running..."},
                  {3, "Alarm check running..."},    {4, "Speed priority mode running (1/2)"},
                  {5, "Adjustment priority mode running (1/2)"}, {7, "Adjustment priority mode running (2/2)"},
                  {8, "Receiving..."},              {9, "Adjusting the specified area..."},
                  {0, "Adjusting the specified area..."},   // unknown states keep the text
                  {65537, "AI gain tuning running..."}};    // only 16 bits count
    // State 0 is unknown, so the text from state 9 stays; 65537 is 0x10001, whose low 16 bits give
    // state 1.
    for (const auto& s : states) {
        dlg.SetStatus(s.state);
        EXPECT_EQ(dlg.m_strStatus, QString::fromLatin1(s.text)) << s.state;
    }
    // With the abort flag set, any state shows the finishing text.
    abort = 1;
    dlg.SetStatus(2);
    EXPECT_EQ(dlg.m_strStatus, QStringLiteral("Finishing..."));
}

TEST_F(ProgressDlgTest, AbortIsAskedOnceAndOnlyAConfirmedAbortSetsTheFlag)
{
    dlg.m_strStatus = QStringLiteral("Alarm check running...");
    dlg.UpdateData(FALSE);
    // Answers are used in order: Cancel for the click, OK for the Escape key.
    m_boxes.Answer(IDCANCEL);
    m_boxes.Answer(IDOK);

    dlg.OnBnClickedCancel();   // answered Cancel: nothing changes
    EXPECT_EQ(abort, 0);
    EXPECT_TRUE(Button()->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Alarm check running..."));

    // Escape is the same button.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &escape);
    EXPECT_EQ(abort, 1);
    EXPECT_FALSE(Button()->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Finishing..."));

    dlg.OnBnClickedCancel();   // already aborting: no question
    // Only the first two attempts raised a box, both message 6031 with OK and Cancel; the third
    // found abort already set.
    EXPECT_EQ(m_boxes.Ids(), std::vector<int>({6031, 6031}));
    EXPECT_EQ(m_boxes.Records()[0].Buttons(), static_cast<UINT>(MB_OKCANCEL));
}

TEST_F(ProgressDlgTest, ClicksQueuedWhileTheRunWasBusyAreDropped)
{
    main.show();
    dlg.show();
    const QPoint centre = Button()->rect().center();
    // Posted, not sent: the clicks wait in the queue while OnBnClickedCancel runs its box and
    // reach the button only at processEvents, where they must raise no second box.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(Button(), new QMouseEvent(type, centre, Button()->mapToGlobal(centre),
                                                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    m_boxes.Answer(IDCANCEL);
    dlg.OnBnClickedCancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.Ids(), std::vector<int>({6031}));
    dlg.hide();
}

TEST_F(ProgressDlgTest, StaysUsableWhileTheMainWindowIsDisabledAndShowingClearsTheFlag)
{
    // With no parent the box is a top-level window, so disabling main does not disable it.
    EXPECT_EQ(dlg.parentWidget(), nullptr);
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    main.show();
    main.setEnabled(false);

    abort = 1;
    Button()->setEnabled(false);
    CRvSpeedDoc doc;
    doc.m_nTuneResultView = 3;
    // Showing resets the abort flag, re-enables the button and sets the status from tune result
    // view 3.
    dlg.ShowProgress(&doc);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_EQ(abort, 0);
    EXPECT_TRUE(Button()->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Alarm check running..."));
    // PumpMessages returns 0 while abort is 0 and 1 once it is set; hiding clears the flag again.
    EXPECT_EQ(dlg.PumpMessages(), 0);

    abort = 1;
    EXPECT_EQ(dlg.PumpMessages(), 1);
    dlg.HideProgress();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(abort, 0);
}

} // namespace
