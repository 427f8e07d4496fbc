// Program usage: the size count, the percentage thresholds and the bar.
#include "editdata/ChkPrgCapaDlg.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ProgramSize, CountsAddressLettersBlockEndsAndNumbers)
{
    const struct {
        const char* text;
        int units;
    } cases[] = {
        {"", 0},
        {"M1:O12;N1G105;N2M30;", 14},
        {"memo only:", 0},
        {"AF", 3},                  // one unit per letter, plus one
        {"-12.5", 2},               // a number is one unit
        {"N1;\r\nN2;\r\n", 7},      // line ends cost nothing
        {"MAO:O1;", 4},             // the memo is free
        {"MAO", 4},                 // without ":" the memo's letters count
        {"N1 G1", 15},              // a blank costs twice the text (5) and the count goes on
        {"N1g1", 12},               // so does a small letter
        {"N1x", 9},                 // also at the end of the text
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountNcProgramSize(QString::fromLatin1(c.text)), c.units) << c.text;
    // A zero character ends the count.
    EXPECT_EQ(CountNcProgramSize(QStringLiteral("N1") + QChar(0) + QStringLiteral("G1")), 3);
}

TEST(ProgramUsage, Thresholds)
{
    const struct {
        long long units;
        int usage;
    } cases[] = {
        {0, 0},     {19, 0},    {20, 1},     {3169, 79},  {3170, 80},
        {3967, 99}, {3968, 100}, {3987, 100}, {1000000000LL, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CChkPrgCapaDlg::UsageOf(c.units), c.usage) << c.units;
}

TEST(ProgramUsage, SumsEveryProgramAndShowsThePercentage)
{
    auto dlg = std::make_unique<CChkPrgCapaDlg>();
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->GetDlgItemText(2117), QStringLiteral("0%"));
    // 19 letters and the closing unit: 20 units, 1 %.
    dlg->m_strProgram[0] = QString(19, u'A');
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->m_nUsage, 1);
    // Programs in other slots count too, and text that would overflow is held.
    dlg->m_strProgram[999] = QString(100000, u' ');
    dlg->OnInitDialog();
    EXPECT_EQ(dlg->GetDlgItemText(2117), QStringLiteral("100%"));
}

TEST(ProgramUsageBar, GeometryAndColours)
{
    const auto bar = CChkPrgCapaDlg::BarGeometry(339, 10, 20, 50);
    EXPECT_EQ(bar.empty, QRect(60, 10, 200, 10));
    EXPECT_EQ(bar.fill, QRect(60, 10, 100, 10));
    EXPECT_EQ(bar.frame, QRect(60, 10, 200, 10));
    // A wider window keeps the bar in place relative to it.
    const auto wide = CChkPrgCapaDlg::BarGeometry(678, 10, 20, 100);
    EXPECT_EQ(wide.empty, QRect(120, 10, 400, 10));
    EXPECT_EQ(wide.fill.width(), 400);
    const struct {
        int usage;
        QColor colour;
    } colours[] = {
        {0, QColor(255, 255, 255)}, {1, QColor(50, 200, 50)},  {79, QColor(50, 200, 50)},
        {80, QColor(224, 216, 0)},  {99, QColor(224, 216, 0)}, {100, QColor(255, 0, 0)},
    };
    for (const auto& c : colours)
        EXPECT_EQ(CChkPrgCapaDlg::BarGeometry(339, 0, 10, c.usage).colour, c.colour) << c.usage;
}

TEST(ProgramUsageBar, DrawnBesideTheUsageText)
{
    auto dlg = std::make_unique<CChkPrgCapaDlg>();
    dlg->m_strProgram[1] = QString(3200, u'A');  // 80 %
    dlg->OnInitDialog();
    ASSERT_EQ(dlg->m_nUsage, 80);
    const QImage image = dlg->grab().toImage();
    const QRect text = dlg->GetDlgItem(2117)->geometry();
    const auto bar = CChkPrgCapaDlg::BarGeometry(dlg->width(), text.top(), text.bottom() + 1, 80);
    const int y = bar.empty.center().y();
    const qreal ratio = image.devicePixelRatio();
    auto at = [&](int x) { return image.pixelColor(QPoint(qRound(x * ratio), qRound(y * ratio))); };
    EXPECT_EQ(at(bar.fill.left() + 4), QColor(224, 216, 0));
    EXPECT_EQ(at(bar.fill.right() - 3), QColor(224, 216, 0));
    EXPECT_EQ(at(bar.fill.right() + 4), QColor(255, 255, 255));  // the unused fifth stays white
    EXPECT_EQ(at(bar.frame.left()), QColor(0, 0, 0));
    EXPECT_EQ(at(bar.frame.left() - 4), dlg->palette().color(QPalette::Window));  // nothing left of the bar
}

} // namespace
