/*
 * Helpers that the edit-data commands use on texts and on the document. Some only inspect strings;
 * the others read or rewrite the document's programs, parameters and driver facts. They keep no
 * state of their own.
 */
#include "editdata/SBookHelpers.h"

#include "editdata/EditDataNumbers.h"
#include "editdata/SBookWinDoc.h"
#include "generators/codec/EqualSegmentRecogniser.h"

#include <QStringList>
#include <memory>

BOOL FindToken(const QString& word, const QString& list)
{
    // A list of five characters or fewer never matches. Words are split at single blanks, so two
    // blanks in a row make an empty word.
    if (list.size() <= 5)
        return FALSE;
    qsizetype start = 0;
    while (start < list.size()) {
        qsizetype blank = list.indexOf(u' ', start);
        if (blank < 0)
            blank = list.size();  // the end of the list ends the last word
        if (QStringView(list).mid(start, blank - start) == word)
            return TRUE;
        start = blank + 1;
    }
    return FALSE;
}

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

void TrimTrailingZeros(QString& text)
{
    // For example, 12.500 becomes 12.5 and 3.000 becomes 3.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
}

int IsParamApplicable(int k, int orderCode)
{
    // Slots 0 and 1 always apply. Orders 7..11 allow only slot 4, and only for orders 8 and 9. For
    // example, order 8 gives 1 for k 4 and 0 for k 2.
    if (k <= 1)
        return 1;
    if (orderCode >= 7 && orderCode <= 11)
        return (k == 4 && (orderCode == 8 || orderCode == 9)) ? 1 : 0;
    return 1;
}

QString EmptyListingCell()
{
    return QStringLiteral("[\t\t\t]");
}

void MarkEqualSegmentPrograms(CSBookWinDoc& doc)
{
    if (doc.m_nProgramCount == 0)
        return;
    int pulseMin = 0;
    int pulseMax = 0;
    doc.m_typeMng.GetPositionRange(pulseMin, pulseMax);
    // The recogniser holds two thousand texts: keep it off the stack.
    auto recogniser = std::make_unique<CEqualSegmentRecogniser>(pulseMin, pulseMax);
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        recogniser->m_astrProgram[static_cast<size_t>(i)] = doc.m_strProgram[i];
        recogniser->m_astrMemo[static_cast<size_t>(i)] = doc.m_strSegmentData[i];
    }
    recogniser->RecogniseAll();
    int count = 0;
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        QString& program = recogniser->m_astrProgram[static_cast<size_t>(i)];
        QString& record = recogniser->m_astrMemo[static_cast<size_t>(i)];
        // A program the recogniser parses gets a leading star. An already starred one keeps its
        // segment record as it is, while a newly starred one gets the star on its record too.
        // Records are written back for every slot, and the count covers the non-empty ones.
        if (!program.isEmpty() && recogniser->ParseProgram(i) != 0) {
            if (program.startsWith(u'*')) {
                doc.m_strProgram[i] = program;
            } else {
                doc.m_strProgram[i] = QStringLiteral("*") + program;
                record = QStringLiteral("*") + record;
            }
        }
        doc.m_strSegmentData[i] = record;
        if (!record.isEmpty())
            ++count;
    }
    doc.m_nSegmentDataCount = count;
}

void ForEachParameter(CSBookWinDoc& doc)
{
    if (!doc.m_typeMng.IsEditTypeSupported())
        return;
    // Stops at the parameter count or at the end of the slot array, whichever comes first.
    for (int n = 1; n <= doc.m_nParamCount && n < CSBookWinDoc::kParamSlots; ++n)
        doc.m_typeMng.FormatParamText(doc.m_strParam[n], n);
}

int IsPointTableCapable(const CSBookWinDoc& doc)
{
    const QString& type = doc.m_strDriverType;
    if (type != u"YP type" && type != u"RP type" && type != u"RK type")
        return 0;
    return (doc.m_strIfSpec != u"0" && doc.m_strIfSpec != u"1") ? 1 : 0;
}

int DriverSupportsPointTable(const CSBookWinDoc& doc)
{
    QString version = doc.m_strFirmware;
    version.remove(QStringLiteral("Ver"));
    const QStringList parts = version.split(u'.');
    // A version without a dot gives 0.
    if (parts.size() < 2)
        return 0;
    const long first = LeadingLong(parts[0]);
    const long second = LeadingLong(parts[1]);
    // QP3 is tested before Y, so a QP3 firmware that also contains Y follows the QP3 limit. That
    // limit is 4.2 or later, against 7.1 or later for Y; for example, 4.1 gives 0 under QP3.
    if (doc.m_strFirmware.contains(QStringLiteral("QP3")))
        return (first > 4 || (first == 4 && second >= 2)) ? 1 : 0;
    if (doc.m_strFirmware.contains(u'Y'))
        return (first > 7 || (first == 7 && second >= 1)) ? 1 : 0;
    return 0;
}
