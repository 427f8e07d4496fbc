/*
 * Holds the wizard's working copy of parameter texts and store flags, indexed by parameter number
 * from 1. It turns them into the typed values the pages edit (m_strValue, m_nValue, m_dValue and
 * the store boxes) and back again. Open empties incomplete value groups, parses texts by
 * kReadRules and copies the store flags into the boxes. Close rebuilds texts by kBuildRules and
 * copies the boxes back, so Load comes before Open and Close comes last. The Apply functions
 * enforce series rules when a page is shown: they change values and report what the page hides or
 * disables.
 */
#include "params/ParaWizardModel.h"

#include "driver/PrmInfo.h"
#include "driver/RvTypeSBookMng.h"
#include "platform/Format.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace {

// The value groups that are stored or emptied as a whole.
constexpr int kFilterGroup[] = {62, 63, 64, 65, 66, 70, 71};
// Each group has one store flag on the page. CollectFromPages writes it to every member, and
// DistributeToPages reads it from parameters 62, 80 and 101.
constexpr int kTuningGroup[] = {79, 80, 81, 82, 83, 87, 88, 89};
constexpr int kGainGroup[] = {101, 102};

// The rows' store boxes, by the parameter each belongs to.
constexpr int kRowBoxes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 19, 21, 22, 23, 26,
                             27, 28, 29, 33, 34, 35, 36, 37, 38, 39, 42, 45, 46, 47, 48, 50, 51, 52, 53, 54, 56, 57,
                             67, 72};

// Choice stores the parsed integer as decimal text so it can prefix-match a list item. FirstWord
// keeps the text up to its first blank.
enum class Kind { Choice, Integer, Real, FirstWord };
// When a text is read: always, only when the series offers the parameter, or
// only when there is a text.
enum class When { Always, Offered, NotEmpty };

struct ReadRule {
    int n;
    Kind kind;
    When when;
};

// An empty text read as a number would come back as 0 with a unit ("0 %"),
// below the parameter's minimum; so 30, 31, 32 and 72 are read only when
// they have a text, as the filter values are.
constexpr ReadRule kReadRules[] = {
    {1, Kind::Choice, When::Always},      {4, Kind::Choice, When::Always},      {7, Kind::Choice, When::Always},
    {10, Kind::Choice, When::Always},     {12, Kind::Choice, When::Always},     {13, Kind::Choice, When::Always},
    {23, Kind::Choice, When::Always},     {28, Kind::Choice, When::Always},     {29, Kind::Choice, When::Always},
    {32, Kind::Choice, When::NotEmpty},   {35, Kind::Choice, When::Always},     {36, Kind::Choice, When::Always},
    {38, Kind::Choice, When::Always},     {52, Kind::Choice, When::Always},     {53, Kind::Choice, When::Always},
    {54, Kind::Choice, When::Always},     {55, Kind::Choice, When::Always},     {56, Kind::Choice, When::Always},
    {57, Kind::Choice, When::Always},     {58, Kind::Choice, When::Always},     {59, Kind::Choice, When::Always},
    {60, Kind::Choice, When::Always},     {26, Kind::Choice, When::Offered},    {42, Kind::Choice, When::Offered},
    {48, Kind::Choice, When::Offered},    {51, Kind::Choice, When::Offered},    {3, Kind::Integer, When::Always},
    {8, Kind::Integer, When::Always},     {9, Kind::Integer, When::Always},     {11, Kind::Integer, When::Always},
    {16, Kind::Integer, When::Always},    {17, Kind::Integer, When::Always},    {19, Kind::Integer, When::Always},
    {20, Kind::Integer, When::Always},    {21, Kind::Integer, When::Always},    {22, Kind::Integer, When::Always},
    {27, Kind::Integer, When::Always},    {30, Kind::Integer, When::NotEmpty},  {31, Kind::Integer, When::NotEmpty},
    {33, Kind::Integer, When::Always},    {34, Kind::Integer, When::Always},    {37, Kind::Integer, When::Always},
    {39, Kind::Integer, When::Always},    {67, Kind::Integer, When::Always},    {45, Kind::Integer, When::Offered},
    {46, Kind::Integer, When::Offered},   {47, Kind::Integer, When::Offered},   {50, Kind::Integer, When::Offered},
    {62, Kind::Integer, When::NotEmpty},  {63, Kind::Integer, When::NotEmpty},  {64, Kind::Integer, When::NotEmpty},
    {65, Kind::Integer, When::NotEmpty},  {66, Kind::Integer, When::NotEmpty},  {83, Kind::Integer, When::NotEmpty},
    {87, Kind::Integer, When::NotEmpty},  {88, Kind::Integer, When::NotEmpty},  {89, Kind::Integer, When::NotEmpty},
    {101, Kind::Integer, When::NotEmpty}, {102, Kind::Integer, When::NotEmpty}, {2, Kind::Real, When::Always},
    {5, Kind::Real, When::Always},        {6, Kind::Real, When::Always},        {14, Kind::Real, When::Always},
    {15, Kind::Real, When::Always},       {72, Kind::Real, When::NotEmpty},     {70, Kind::Real, When::NotEmpty},
    {71, Kind::Real, When::NotEmpty},     {80, Kind::Real, When::NotEmpty},     {81, Kind::Real, When::NotEmpty},
    {82, Kind::Real, When::NotEmpty},     {18, Kind::FirstWord, When::Always},  {24, Kind::FirstWord, When::Always},
    {25, Kind::FirstWord, When::Always},
};

// How a text is written back.
enum class Build {
    Choice,        // the selected item's text; a value no item offers keeps its text
    Plain,         // the value's text as it is (32 has no unit)
    Real,          // FormatParamNumber (value, decimals) + unit
    Integer,       // "%d" + unit
    Word,          // the value's first word + unit; empty stays empty
    TextWord,      // the first word of the text itself + unit; empty stays empty
};

// decimals is used only by Build::Real. unit is appended after the number and carries its own
// leading blank.
struct BuildRule {
    int n;
    Build build;
    int decimals;
    const char* unit;
    When when;  // Offered: only for a parameter the series offers; NotEmpty: an empty text stays empty
};

constexpr BuildRule kBuildRules[] = {
    {1, Build::Choice, 0, "", When::Always},          {4, Build::Choice, 0, "", When::Always},
    {7, Build::Choice, 0, "", When::Always},          {10, Build::Choice, 0, "", When::Always},
    {12, Build::Choice, 0, "", When::Always},         {13, Build::Choice, 0, "", When::Always},
    {2, Build::Real, 2, " sec", When::Always},        {3, Build::Integer, 0, " Pulse", When::Always},
    {8, Build::Integer, 0, " Pulse", When::Always},   {9, Build::Integer, 0, " Pulse", When::Always},
    {19, Build::Integer, 0, " Pulse", When::Always},  {5, Build::Real, 1, " rpm", When::Always},
    {6, Build::Real, 1, " sec", When::Always},        {15, Build::Real, 1, " sec", When::Always},
    {11, Build::Integer, 0, " sec", When::Always},    {14, Build::Real, 2, " rpm", When::Always},
    {16, Build::Integer, 0, " Pulse", When::Always},  {20, Build::Integer, 0, " Pulse", When::Always},
    {17, Build::Integer, 0, " Time", When::Always},   {18, Build::Word, 0, " Pulse", When::Always},
    {21, Build::Integer, 0, " p/ms2", When::Always},  {22, Build::Integer, 0, " msec", When::Always},
    {27, Build::Integer, 0, " msec", When::Always},   {31, Build::Integer, 0, " msec", When::NotEmpty},
    {23, Build::Choice, 0, "", When::Always},         {28, Build::Choice, 0, "", When::Always},
    {29, Build::Choice, 0, "", When::Always},         {32, Build::Plain, 0, "", When::NotEmpty},
    {35, Build::Choice, 0, "", When::Always},         {36, Build::Choice, 0, "", When::Always},
    {38, Build::Choice, 0, "", When::Always},         {24, Build::Word, 0, " Celsius", When::Always},
    {25, Build::Word, 0, " Celsius", When::Always},   {26, Build::Choice, 0, "", When::Offered},
    {42, Build::Choice, 0, "", When::Offered},        {48, Build::Choice, 0, "", When::Offered},
    {51, Build::Choice, 0, "", When::Offered},        {30, Build::Integer, 0, " %", When::NotEmpty},
    {33, Build::Integer, 0, " %", When::Always},      {34, Build::Integer, 0, " %", When::Always},
    {39, Build::Integer, 0, " %", When::Always},      {37, Build::Integer, 0, " Pulse", When::Always},
    {45, Build::Integer, 0, " Pulse", When::Offered}, {46, Build::Integer, 0, " Pulse", When::Offered},
    {47, Build::Integer, 0, " msec", When::Offered},  {50, Build::Integer, 0, " P/rev", When::Offered},
    {52, Build::Choice, 0, "", When::Always},         {53, Build::Choice, 0, "", When::Always},
    {54, Build::Choice, 0, "", When::Always},         {55, Build::Choice, 0, "", When::Always},
    {56, Build::Choice, 0, "", When::Always},         {57, Build::Choice, 0, "", When::Always},
    {58, Build::Choice, 0, "", When::Always},         {59, Build::Choice, 0, "", When::Always},
    {60, Build::Choice, 0, "", When::Always},         {62, Build::TextWord, 0, " Hz", When::Always},
    {63, Build::TextWord, 0, " Hz", When::Always},    {64, Build::TextWord, 0, " Hz", When::Always},
    {65, Build::TextWord, 0, " Hz", When::Always},    {66, Build::TextWord, 0, "", When::Always},
    {68, Build::TextWord, 0, "", When::Always},       {69, Build::TextWord, 0, "", When::Always},
    {70, Build::TextWord, 0, "", When::Always},       {71, Build::TextWord, 0, "", When::Always},
    {80, Build::TextWord, 0, "", When::Always},       {81, Build::TextWord, 0, "", When::Always},
    {82, Build::TextWord, 0, "", When::Always},       {83, Build::TextWord, 0, "", When::Always},
    {87, Build::TextWord, 0, "", When::Always},       {67, Build::Integer, 0, " Pulse", When::Always},
    {72, Build::Real, 1, "", When::NotEmpty},         {88, Build::TextWord, 0, " P/ms", When::Always},
    {89, Build::TextWord, 0, " P/ms", When::Always},
};

// Example: "3000 Hz" gives "3000". A text without a blank is returned whole, and an empty text
// stays empty.
QString FirstWord(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

} // namespace

// These values remain whenever ReadTexts does not set a parameter: when parameter 1 has no text,
// or when an Offered or NotEmpty rule skips it.
CParaWizardModel::CParaWizardModel(CRvTypeSBookMng* typeMng) : m_pTypeMng(typeMng)
{
    // The values a page shows when no text is read.
    for (int n : {1, 4, 26, 29, 35, 36, 42})
        m_strValue[n] = QStringLiteral("1");
    for (int n : {7, 10, 12, 13, 23, 28})
        m_strValue[n] = QStringLiteral("2");
    m_strValue[38] = QStringLiteral("3");
    for (int n = 52; n <= 60; ++n)
        m_strValue[n] = QStringLiteral("0");
    m_dValue[2] = 1.0;
    m_dValue[5] = 2.0;
    m_dValue[6] = 0.1;
    m_dValue[14] = 2.0;
    m_dValue[15] = 1.0;
    m_nValue[8] = 9999999;
    m_nValue[9] = -9999999;
    m_nValue[11] = 60;
    m_nValue[16] = 2000;
    m_nValue[17] = 1;
    m_nValue[19] = 10000;
    m_nValue[20] = 1982;
    m_nValue[21] = 2;
    m_nValue[22] = 1000;
    m_nValue[27] = 100;
    m_nValue[37] = 1500;
    m_nValue[39] = 100;
}

// Parameter n sits at index n and index 0 is never touched, so both arrays need count + 1 entries.
// count is capped at kParams - 1 to stay inside the model's arrays.
void CParaWizardModel::Load(const QString* texts, const int* storeFlags, int count)
{
    count = std::min(count, kParams - 1);
    for (int n = 1; n <= count; ++n) {
        m_strParam[n] = texts[n];
        m_nStoreFlag[n] = storeFlags[n];
    }
}

// A null manager offers nothing, and only a return of exactly 1 counts as offered.
bool CParaWizardModel::IsOffered(int n) const { return m_pTypeMng && m_pTypeMng->IsKindSelectable(n) == 1; }

// Order matters here. Groups are emptied before parsing, so an emptied group keeps its constructor
// values. The 999 check runs after parsing. Parsing is skipped entirely when parameter 1 has no
// text.
void CParaWizardModel::Open()
{
    ClearIncompleteGroups();
    if (!m_strParam[1].isEmpty())
        ReadTexts();
    // A parsed 999 for parameter 11 is remembered as infinity and the edit shows 60 instead.
    // RebuildTexts writes 999 back while m_bInfinity is set.
    if (m_nValue[11] == 999) {
        m_bInfinity = 1;
        m_nInfinityValue = 999;
        m_nValue[11] = 60;
    }
    DistributeToPages();
}

// Rebuilds the texts from the values, then the store flags from the boxes; neither step depends on
// how the wizard ended.
void CParaWizardModel::Close()
{
    RebuildTexts();
    CollectFromPages();
}

// Defaults are filled into empty texts first, so only a text the manager leaves empty can make a
// group incomplete. A group is incomplete when any member the series reads from the driver
// (GetFlagA equal to 1) has no text. Every member's text and store flag are then cleared, and the
// group's cleared flag is set for ApplyFilterPageRules.
void CParaWizardModel::ClearIncompleteGroups()
{
    if (m_pTypeMng)
        for (int n = 1; n < kParams; ++n)
            m_pTypeMng->FillDefaultIfEmpty(m_strParam[n], n);
    m_bFilterCleared = m_bTuningCleared = m_bGainCleared = 0;
    auto clear = [this](std::span<const int> group, int& cleared) {
        // Only the parameters the series reads from the driver can be missing:
        // the P and QP series never have 79, and their tuning values must not
        // be emptied for it.
        const bool incomplete = std::any_of(group.begin(), group.end(), [this](int n) {
            return m_pTypeMng && m_pTypeMng->GetFlagA(n) == 1 && m_strParam[n].isEmpty();
        });
        if (!incomplete)
            return;
        for (int n : group) {
            m_strParam[n].clear();
            m_nStoreFlag[n] = 0;
        }
        cleared = 1;
    };
    clear(kFilterGroup, m_bFilterCleared);
    clear(kTuningGroup, m_bTuningCleared);
    clear(kGainGroup, m_bGainCleared);
}

// A skipped rule leaves the value the constructor or an earlier step gave it.
void CParaWizardModel::ReadTexts()
{
    for (const ReadRule& r : kReadRules) {
        const QString& text = m_strParam[r.n];
        if (r.when == When::Offered && !IsOffered(r.n))
            continue;
        if (r.when == When::NotEmpty && text.isEmpty())
            continue;
        switch (r.kind) {
        case Kind::Choice:
            // Example: a text that parses to 2 is stored as "2", which ExchangeChoice then matches
            // against the list items.
            m_strValue[r.n] = Format("%d", CPrmInfo::ParseInt(text));
            break;
        case Kind::Integer:
            m_nValue[r.n] = CPrmInfo::ParseInt(text);
            break;
        case Kind::Real:
            m_dValue[r.n] = CPrmInfo::ParseReal(text);
            break;
        case Kind::FirstWord:
            m_strValue[r.n] = FirstWord(text);
            break;
        }
    }
}

// A skipped rule leaves its text unchanged. An Offered rule for a parameter the series lacks
// therefore keeps the loaded text.
void CParaWizardModel::RebuildTexts()
{
    for (const BuildRule& r : kBuildRules) {
        QString& text = m_strParam[r.n];
        if (r.when == When::Offered && !IsOffered(r.n))
            continue;
        if (r.when == When::NotEmpty && text.isEmpty())
            continue;
        const QString unit = QString::fromLatin1(r.unit);
        switch (r.build) {
        // Example: the "2" that ReadTexts stored has no colon and leaves the text alone, while a
        // whole item text such as "2:..." read from the list replaces it.
        case Build::Choice:
            // A value that matches no item of the list was never chosen: it
            // keeps the text it had rather than becoming empty.
            if (m_strValue[r.n].contains(u':'))
                text = m_strValue[r.n];
            break;
        case Build::Plain:
            text = m_strValue[r.n];
            break;
        case Build::Real:
            text = FormatParamNumber(m_dValue[r.n], r.decimals) + unit;
            break;
        case Build::Integer: {
            int value = m_nValue[r.n];
            // Special values replace the edited ones. Parameter 11 is written as m_nInfinityValue
            // while infinity is set, and 21 as m_nMaxTorqueDecelValue while its flag is set.
            if (r.n == 11 && m_bInfinity)
                value = m_nInfinityValue;
            if (r.n == 21 && m_bMaxTorqueDecel)
                value = m_nMaxTorqueDecelValue;
            text = Format("%d", value) + unit;
            break;
        }
        case Build::Word:
            // Example for parameter 24: the value "60" becomes "60 Celsius".
            text = m_strValue[r.n].isEmpty() ? QString() : m_strValue[r.n] + unit;
            break;
        case Build::TextWord:
            // Uses the stored text, not a page value, and keeps only its first word. Example:
            // "1000 Hz" for parameter 62 becomes "1000" plus " Hz", which is unchanged; a row with
            // an empty unit drops whatever followed the first blank.
            text = text.isEmpty() ? QString() : FirstWord(text) + unit;
            break;
        }
    }
}

// Each row box starts from its parameter's store flag, and each group box from the flag of one
// member.
void CParaWizardModel::DistributeToPages()
{
    for (int n : kRowBoxes)
        m_nStoreBox[n] = m_nStoreFlag[n];
    m_bStoreFilter = m_nStoreFlag[62];
    m_bStoreTuning = m_nStoreFlag[80];
    m_bStoreGain = m_nStoreFlag[101];
}

// Row flags are copied back first. Each group's single box is then written to every member, so the
// members of a group always end up with equal flags.
void CParaWizardModel::CollectFromPages()
{
    for (int n : kRowBoxes)
        m_nStoreFlag[n] = m_nStoreBox[n];
    for (int n : kFilterGroup)
        m_nStoreFlag[n] = m_bStoreFilter;
    for (int n : kTuningGroup)
        m_nStoreFlag[n] = m_bStoreTuning;
    for (int n : kGainGroup)
        m_nStoreFlag[n] = m_bStoreGain;
}

// Example: on YP with parameter 21 at 9999, special becomes true, the flag is set and the edit
// shows 2; RebuildTexts later writes 9999. On a series that is not the newer generation the flag
// is cleared again, so 21 is written from its edited value. Returns whether the series offers the
// special rate.
bool CParaWizardModel::ApplyMaxTorqueDecel(bool& special)
{
    const bool yp = m_pTypeMng && m_pTypeMng->IsEditTypeYP();
    m_nMaxTorqueDecelValue = yp ? 9999 : 999;
    special = m_nValue[21] == m_nMaxTorqueDecelValue;
    if (special) {
        m_bMaxTorqueDecel = 1;
        m_nValue[21] = 2;
    }
    // Only the newer series know the special rate.
    const bool offered = m_pTypeMng && m_pTypeMng->IsEditTypeNewGen();
    if (!offered)
        m_bMaxTorqueDecel = 0;
    return offered;
}

// A null manager counts as an older series. Fixed parameters get their value as list text and an
// unticked box, which overrides whatever was read.
void CParaWizardModel::ApplyIoTypeRules(bool& olderSeries, bool& fixed53)
{
    olderSeries = !(m_pTypeMng && m_pTypeMng->IsEditTypeNewGen());
    fixed53 = m_pTypeMng && m_pTypeMng->IsEditTypeNV();
    if (olderSeries) {
        const struct {
            int n;
            const char* value;
        } fixed[] = {{52, "1"}, {53, "1"}, {54, "0"}, {56, "0"}, {57, "0"}};
        for (const auto& f : fixed) {
            m_nStoreBox[f.n] = 0;
            m_strValue[f.n] = QString::fromLatin1(f.value);
        }
    }
    if (fixed53) {
        m_nStoreBox[53] = 0;
        m_strValue[53] = QStringLiteral("1");
    }
}

// The look starts from FilterPageLook's defaults, and only the rules below change it. A group that
// must not be stored also has its store flag cleared here.
CParaWizardModel::FilterPageLook CParaWizardModel::ApplyFilterPageRules()
{
    FilterPageLook look;
    look.show72 = IsOffered(72);
    if (!look.show72)
        m_nStoreBox[72] = 0;
    // An emptied filter group cannot be stored, so its box is disabled.
    if (m_bFilterCleared) {
        m_bStoreFilter = 0;
        look.filterBoxEnabled = false;
    }
    if (m_pTypeMng && m_pTypeMng->IsEditTypeAutoTunable()) {
        // Nothing to store before auto tuning has run.
        if (m_nValue[83] == 0 || m_bTuningCleared) {
            m_bStoreTuning = 0;
            look.tuningBoxEnabled = false;
        }
    } else {
        // Without auto-tuning the tuning group is hidden and never stored.
        m_bStoreTuning = 0;
        look.tuningShown = false;
        look.tuningBoxEnabled = false;
    }
    // Only the NV series offers the gain group.
    if (IsOffered(101)) {
        if (m_bGainCleared) {
            m_bStoreGain = 0;
            look.gainBoxEnabled = false;
        }
    } else {
        m_bStoreGain = 0;
        look.gainShown = false;
        look.gainBoxEnabled = false;
    }
    // The headings are shown when at least one of the two optional groups is visible.
    look.headingsShown = look.tuningShown || look.gainShown;
    return look;
}
