/*
 * Tests CRvInfoText's string helpers and its file export. The helpers turn alarm codes into
 * string-table texts and build alarm information and alarm history lines. For the export,
 * SaveTextFile's exact bytes are checked. A VirtualClock and the C LC_TIME locale fix the time
 * heading, and ScriptedMessageBoxes captures the box shown for an unwritable path.
 */
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvInfoRecord.h"
#include "shell/RvInfoText.h"

#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

// Shorthand for LoadStringId, used to build the expected texts.
QString S(UINT id) { return LoadStringId(id); }

// The result is the token unchanged, a colon, then the text. "010 " has its own text while "011 "
// gets the same one as "01 ". Lowercase "f1 ", "ZZ ", a token without a space and an empty token
// all get 4618.
TEST(RvInfoText, AlarmTextByCode)
{
    const struct {
        const char* token;
        UINT id;
    } cases[] = {
        {"01 ", 4569}, {"010 ", 6065}, {"011 ", 4569}, {"42 ", 4583}, {"70 ", 4593}, {"FA ", 4607},
        {"LF ", 4594}, {"NO ", 4617}, {"ZZ ", 4618}, {"1", 4618}, {"", 4618}, {"f1 ", 4618},
    };
    for (const auto& c : cases) {
        const QString token = QString::fromLatin1(c.token);
        EXPECT_EQ(CRvInfoText::GetAlarmText(token), token + u':' + S(c.id)) << c.token;
    }
    EXPECT_FALSE(S(6065).isEmpty());
    EXPECT_FALSE(S(4618).isEmpty());
}

TEST(RvInfoText, AlarmInformationLines)
{
    // Types 9 and 12 get each code's meaning; type 5 gets the codes alone.
    const QString twoAlarms = QStringLiteral("11 F1 ");
    // The newer types get the meaning of each code; the others the codes alone.
    EXPECT_EQ(CRvInfoText::BuildAlarmInformation(twoAlarms, 9),
              QStringLiteral("11 :") + S(4576) + QStringLiteral("\r\nF1 :") + S(4602) + QStringLiteral("\r\n"));
    EXPECT_EQ(CRvInfoText::BuildAlarmInformation(twoAlarms, 5), QStringLiteral("11 \r\nF1 \r\n"));
    // Characters after the last space are not shown.
    EXPECT_EQ(CRvInfoText::BuildAlarmInformation(QStringLiteral("11 F1"), 12),
              QStringLiteral("11 :") + S(4576) + QStringLiteral("\r\n"));
    // Text 2007 is returned as it is, and an empty string stays empty.
    EXPECT_EQ(CRvInfoText::BuildAlarmInformation(S(2007), 9), S(2007));
    EXPECT_EQ(CRvInfoText::BuildAlarmInformation(QString(), 9), QString());
}

// Each entry ended by a space keeps its first two characters plus the space, and a last entry
// without a space is dropped. "Com Err" passes through whole, and "*" gives an empty string.
TEST(RvInfoText, AlarmHistoryKeepsTwoCharactersPerEntry)
{
    EXPECT_EQ(CRvInfoText::BuildAlarmHistory(QStringLiteral("21A 3B4 ")), QStringLiteral("21 \r\n3B \r\n"));
    EXPECT_EQ(CRvInfoText::BuildAlarmHistory(QStringLiteral("21A 3B4")), QStringLiteral("21 \r\n"));
    EXPECT_EQ(CRvInfoText::BuildAlarmHistory(QStringLiteral("Com Err")), QStringLiteral("Com Err"));
    EXPECT_EQ(CRvInfoText::BuildAlarmHistory(QStringLiteral("*")), QString());
}

// Sets LC_TIME for one scope and restores the old name afterwards. The old name is copied into a
// string because the pointer setlocale returns may be overwritten by the next call.
class ScopedTimeLocale {
public:
    explicit ScopedTimeLocale(const char* name) : m_old(std::setlocale(LC_TIME, nullptr)) { std::setlocale(LC_TIME, name); }
    ~ScopedTimeLocale() { std::setlocale(LC_TIME, m_old.c_str()); }
private:
    std::string m_old;
};

// The heading is the clock's time in the C locale's format. Sections are separated by one empty
// line, every line ends in CRLF, and the alarm meanings come from the string table.
TEST(RvInfoText, TextExportGoldenBytes)
{
    VirtualClock clock(1000, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ScopedClock useClock(&clock);
    ScopedTimeLocale cLocale("C");

    CRvInfoRecord r;
    r.m_nType = 9;
    r.m_strModel = QStringLiteral("RV1009R");
    r.m_strActSerial = QStringLiteral("A123");
    r.m_strMotorSoftVer = QStringLiteral("M1.0");
    r.m_strCurOffset = QStringLiteral("12");
    r.m_strOrgOffset = QStringLiteral("-3");
    r.m_strTypeName = QStringLiteral("RP type");
    r.m_strDrvSerial = QStringLiteral("D456");
    r.m_strSoftVer1 = QStringLiteral("S1");
    r.m_strSoftVer2 = QStringLiteral("S2");
    r.m_strGainSw = QStringLiteral("3-5");
    r.m_strAlarm = QStringLiteral("11 F1 ");
    r.m_strPrograms = QStringLiteral("[002] 0 5 ");
    r.m_strAlarmHistory = QStringLiteral("21A 3B4 ");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.txt"));
    // This overload takes the memo as text, while the one used below takes a callback; 1252 is the
    // code page the file is written in.
    ASSERT_EQ(CRvInfoText::SaveTextFile(path, r, QStringLiteral("first\r\nsecond"), 1252), TRUE);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected = QByteArray("Fri Jan  2 03:04:05 2026\r\n"
                                           "ROTIVEN\r\n"
                                           "\r\n"
                                           "Memo:\r\n"
                                           "first\r\nsecond\r\n"
                                           "\r\n"
                                           "Actuator:\r\nRV1009R\r\n"
                                           "A123\r\nM1.0\r\n12\r\n-3\r\n"
                                           "\r\n"
                                           "Driver:\r\nRP type\r\n"
                                           "D456\r\nS1\r\nS2\r\n"
                                           "\r\n"
                                           "Program:\r\n[002] 0 5 \r\n"
                                           "\r\n"
                                           "Gain information:\r\n3-5\r\n"
                                           "\r\n"
                                           "Alarm information:\r\n11 :")
        + S(4576).toLatin1() + "\r\nF1 :" + S(4602).toLatin1() + "\r\n\r\n"
        + "Alarm:\r\n21 \r\n3B \r\n\r\n";
    EXPECT_EQ(f.readAll(), expected);
}

// The file is opened before the memo is asked for. A failed open shows one box and returns FALSE
// without ever calling the callback.
TEST(RvInfoText, UnwritableFileIsReportedBeforeTheMemoIsAsked)
{
    ScriptedMessageBoxes boxes;
    CRvInfoRecord r;
    int asked = 0;
    EXPECT_EQ(CRvInfoText::SaveTextFile(QStringLiteral("/nonexistent-dir/x.txt"), r,
                                        [&] { ++asked; return QString(); }, 1252),
              FALSE);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_FALSE(boxes.Records()[0].text.isEmpty());
}

// The callback sees that the file already exists and moves the clock on, yet the heading shows the
// earlier time, so the time is taken when the file is created.
TEST(RvInfoText, TimeIsTakenWhenTheFileIsCreatedBeforeTheMemo)
{
    VirtualClock clock(1000, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    ScopedClock useClock(&clock);
    ScopedTimeLocale cLocale("C");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.txt"));
    bool existed = false;
    const auto askMemo = [&] {
        existed = QFile::exists(path);
        clock.SetNow(QDateTime(QDate(2026, 1, 2), QTime(3, 9, 0)));   // the user takes a while
        return QStringLiteral("m");
    };
    ASSERT_EQ(CRvInfoText::SaveTextFile(path, CRvInfoRecord(), askMemo, 1252), TRUE);
    EXPECT_TRUE(existed);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Fri Jan  2 03:04:05 2026\r\nROTIVEN\r\n\r\nMemo:\r\nm\r\n"));
}

} // namespace
