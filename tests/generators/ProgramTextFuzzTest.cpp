// Random and mutated program texts into both readers: they must never crash
// and answer only with their results. Runs under the sanitizers with the
// other tests, so out-of-range reads and undefined conversions show up.
#include "EqualSegmentTestSupport.h"
#include "TableProgramTestSupport.h"
#include "generators/codec/EqualSegmentRecogniser.h"
#include "generators/codec/TableProgramCodec.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Produces random texts and edits from one fixed seed, so a failing input recurs on every run. Its
// alphabet and number list favour program letters, separators and values at or beyond the limits
// of common integer and floating types.
class Mutator {
public:
    explicit Mutator(unsigned seed) : m_rng(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    QString RandomText()
    {
        QString s;
        const int n = Int(0, 80);
        for (int i = 0; i < n; ++i)
            s += Char();
        return s;
    }

    // Applies between 1 and maxEdits random edits, each at a random position: deleting up to 5
    // characters, inserting a character or a number, replacing a character, copying a piece of the
    // text elsewhere, or cutting off the rest. On an empty text every edit works at position 0,
    // and the deleting and replacing cases leave it unchanged.
    QString Mutate(QString s, int maxEdits = 4)
    {
        const int edits = Int(1, maxEdits);
        for (int e = 0; e < edits; ++e) {
            const int at = s.isEmpty() ? 0 : Int(0, static_cast<int>(s.size()) - 1);
            switch (Int(0, 6)) {
            case 0: if (!s.isEmpty()) s.remove(at, Int(1, 5)); break;
            case 1: s.insert(at, Char()); break;
            case 2: if (!s.isEmpty()) s[at] = Char(); break;
            // mid with a start equal to size() gives an empty piece, so this case may insert
            // nothing.
            case 3: s.insert(at, s.mid(Int(0, static_cast<int>(s.size())), Int(1, 12))); break;
            case 4: s.truncate(at); break;
            case 5: s.insert(at, Number()); break;
            default: s.insert(at, s.mid(at, Int(1, 20))); break;
            }
        }
        return s;
    }

private:
    QChar Char()
    {
        static const QString alphabet = QStringLiteral("N0123456789GMAFPSJOE:;.-+ *e\t\r\nx") + QChar(0x3042);
        return alphabet[Int(0, static_cast<int>(alphabet.size()) - 1)];
    }
    QString Number()
    {
        static const char* const numbers[] = {"99999999999999999999", "-2147483649", "1e999", "-1e-999",
                                              "65535", "65536", "32768", "0.0000001", "999", "90", "91"};
        return QString::fromLatin1(numbers[Int(0, 10)]);
    }

    std::mt19937 m_rng;
};

} // namespace

// Each fourth pass is purely random text, the passes after those are mutated equal-segment program
// texts, and the other two are mutated table program texts. Every text goes to both readers.
TEST(ProgramTextFuzz, ReadersAnswerOnlyWithTheirResults)
{
    Mutator m(1234567);
    RandomSettings settings(99);
    RandomTablePrograms tables(98);
    const CTableProgramCodec codec;

    CEqualSegmentRecogniser recogniser(-4194304, 4194303);
    int slot = 0;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        switch (i % 4) {
        case 0: text = m.RandomText(); break;
        case 1: {
            CEqualSegmentProgram s = settings.Next();
            s.m_strMemo = QStringLiteral("F");
            s.m_strPrgNo = QString::number(i % 1000);
            // Passes with i % 8 == 1 get only a single edit, so some texts stay close to a program
            // the reader accepts.
            text = m.Mutate(s.ProgramText(), i % 8 == 1 ? 1 : 4);
            break;
        }
        default: {
            QString written;
            codec.TableDataToNcText(tables.Next(), written);
            // Keep the end so the reader goes past its first test.
            text = i % 4 == 2 ? m.Mutate(written) : m.Mutate(written.chopped(8)) + QStringLiteral("N999M30;");
            break;
        }
        }

        CEqualSegmentProgram s;
        const int equal = s.ParseProgramText(text);
        // Whatever the text, the equal-segment parse must answer 0, 1 or 2.
        ASSERT_TRUE(equal >= 0 && equal <= 2) << text.toStdString();

        _STTABLEDATA table;
        const int result = codec.NcTextToTableData(text, table);
        ASSERT_TRUE(result == 0 || result == 1) << text.toStdString();
        // An accepted table must stay within the 91-row limit, and writing it back and listing it
        // must not crash either.
        if (result == 1) {
            ASSERT_LE(table.rows.size(), 91);
            QString again;
            codec.TableDataToNcText(table, again);
            codec.TableDataToListing(table);
        }

        // Non-empty texts fill the recogniser's slots in turn, wrapping after SlotCount, so the
        // slots hold the last texts seen.
        if (!text.isEmpty())
            recogniser.m_astrProgram[static_cast<size_t>(slot++ % CEqualSegmentProgram::SlotCount)] = text;
    }

    // Rebuilding the fuzzed slots: whatever is rebuilt must read back.
    const CEqualSegmentRecogniser::Slots before = recogniser.m_astrProgram;
    recogniser.RecogniseAll();
    // Only slots that RecogniseAll rewrote are checked; slots it left alone may still hold
    // unreadable fuzz.
    for (int i = 0; i < CEqualSegmentProgram::SlotCount; ++i) {
        if (recogniser.m_astrProgram[static_cast<size_t>(i)] != before[static_cast<size_t>(i)]) {
            EXPECT_NE(recogniser.ParseProgram(i), 0) << recogniser.m_astrProgram[static_cast<size_t>(i)].toStdString();
        }
    }
}
