/*
 * Keeps the driver type code of the connected or chosen driver and answers type-dependent
 * questions from it: names, type groups, auto-tuning level conversions, position range and I/O
 * signal name columns. Driver queries go over a CMSCommDlg link as one command line and one reply,
 * where "Com Err", "*" or an empty reply count as failure. IdentifyDriver and DetectTypeOnly send
 * L88, read the version from the reply and set m_nType through the virtual DetectTypeFromVersion,
 * so ReadModelName and the gain switch reads depend on that detection having run first.
 */
#include "driver/RvTypeMng.h"

#include "driver/IoSignalNames.h"
#include "driver/MSCommDlg.h"
#include "driver/RvTypeCodes.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <climits>

namespace {

// Reply text that stands for a lost link; callers compare against it to tell a link failure from a
// driver reply.
const QString kComErr = QStringLiteral("Com Err");

// One command and its reply line; no link reads as a link failure.
QString Exchange(CMSCommDlg* link, const QString& command)
{
    // Without a link nothing is sent, so callers see the same failure text as for a dead port.
    if (!link)
        return kComErr;
    link->SendData(command);
    return link->RecvData();
}

bool IsSuccessReply(const QString& reply)
{
    // A bare "*" counts as failure as well as an empty reply or the link failure text.
    return !reply.isEmpty() && reply != QLatin1String("*") && reply != kComErr;
}

// Leading decimal integer: blanks and a sign allowed, 0 without digits.
long long LeadingInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    // isDigit also accepts non-ASCII digits, so the unicode() < 128 test keeps only '0'..'9'; for
    // example "  -12x" gives -12 and "abc" gives 0.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        if (value < LLONG_MAX / 100)
            value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

// Leading hexadecimal digits; 0 without any, saturates on overflow.
unsigned long LeadingHex(const QString& text)
{
    unsigned long value = 0;
    for (const QChar c : text) {
        int digit;
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            break;
        // Checked before the shift, so a value that would lose its top bits returns ULONG_MAX
        // instead; "83B0" gives 0x83B0, and the parse stops at the first non-hex character.
        if (value > (ULONG_MAX >> 4))
            return ULONG_MAX;
        value = (value << 4) | static_cast<unsigned long>(digit);
    }
    return value;
}

bool Contains(const QString& text, const char* mark)
{
    return text.contains(QLatin1String(mark), Qt::CaseSensitive);
}

} // namespace

// A new manager answers as a P driver until SetType, SetTypeByName or a detection changes the
// type.
CRvTypeMng::CRvTypeMng() : m_nType(RvType::P) {}

CRvTypeMng::~CRvTypeMng() = default;

// Neutral answers of the base; the subclasses fill them in.
int CRvTypeMng::IsEditTypeAutoTunable() { return 0; }
int CRvTypeMng::GetFftParamA() { return 0; }
int CRvTypeMng::GetFftParamB() { return 0; }
int CRvTypeMng::GetSamplePeriod() { return 0; }
int CRvTypeMng::GetChannelCount() { return 0; }
int CRvTypeMng::GetFullScale() { return 0; }
double CRvTypeMng::GetTimeFactor(const QString&) { return 0.0; }
void CRvTypeMng::SetEditType(std::int16_t) {}
void CRvTypeMng::SyncEditType() {}
int CRvTypeMng::IsEditTypeConnected() { return 1; }
std::int16_t CRvTypeMng::GetEditType() { return 0; }
QString CRvTypeMng::GetEditTypeName() { return QString(); }
void CRvTypeMng::SetEditTypeText(const QString&) {}
QString CRvTypeMng::GetEditTypeText() { return QString(); }
void CRvTypeMng::BindParameterSet(QString*, int*, std::int16_t, std::int16_t*) {}
int CRvTypeMng::IsEditTypeNewGen() { return 0; }
void CRvTypeMng::FillDefaultIfEmpty(QString&, int) {}
void CRvTypeMng::FormatParamText(QString&, int) {}
BOOL CRvTypeMng::DetectType(CMSCommDlg*, QString&) { return TRUE; }
BOOL CRvTypeMng::IdentifyTypeAndModel(CMSCommDlg*, QString&, QString&) { return TRUE; }
QString CRvTypeMng::GetModelText() { return QString(); }

// ---------------------------------------------------------------- type code and names

void CRvTypeMng::SetType(int code)
{
    // The unsigned cast turns negative codes into large values, so any code outside 0..12 leaves
    // the type unchanged; 0 (Undefined) is accepted here, unlike in IsValidTypeCode.
    if (static_cast<unsigned>(code) <= 12u)
        m_nType = static_cast<std::int16_t>(code);
}

std::int16_t CRvTypeMng::SetTypeByName(const QString& name)
{
    // An unknown name sets Undefined (0) rather than keeping the previous type.
    m_nType = TypeCodeFromName(name);
    return m_nType;
}

QString CRvTypeMng::GetTypeName() const
{
    return TypeNameFromCode(m_nType);
}

std::int16_t CRvTypeMng::TypeCodeFromName(const QString& name)
{
    // Codes 1..11 use the consecutive string ids 5000..5010 (code 3 is 5002), the inverse of
    // TypeNameFromCode; YP has its own id 5014, and id 5012 is a second name that maps to P.
    for (int code = 1; code <= 11; ++code) {
        if (name == LoadStringId(5000 + code - 1))
            return static_cast<std::int16_t>(code);
    }
    if (name == LoadStringId(5014))
        return RvType::YP;
    if (name == LoadStringId(5012))
        return RvType::P;
    return RvType::Undefined;
}

QString CRvTypeMng::TypeNameFromCode(int code)
{
    // Code 0 has the name of id 5013, the same id the detection rules use when no rule fits;
    // negative codes and codes above 12 give an empty text.
    if (code == 0)
        return LoadStringId(5013);
    if (code >= 1 && code <= 11)
        return LoadStringId(5000 + code - 1);
    if (code == 12)
        return LoadStringId(5014);
    return QString();
}

int CRvTypeMng::IsValidTypeCode(int code)
{
    // Undefined (0) does not count as a valid code here.
    return code >= 1 && code <= 12 ? 1 : 0;
}

// ---------------------------------------------------------------- type tests

int CRvTypeMng::IsTypeNV() const { return m_nType == RvType::NV ? 1 : 0; }
int CRvTypeMng::IsTypeYP() const { return m_nType == RvType::YP ? 1 : 0; }

int CRvTypeMng::IsTypeRkRpYp() const
{
    // NV is not in this group, though it is in the new-generation one.
    return m_nType == RvType::RK || m_nType == RvType::RP || m_nType == RvType::YP ? 1 : 0;
}

int CRvTypeMng::IsTypeRpNvYp() const
{
    return m_nType == RvType::RP || m_nType == RvType::NV || m_nType == RvType::YP ? 1 : 0;
}

int CRvTypeMng::IsAutoTunableType() const
{
    // RK is new-generation but not auto-tunable; Old, D, K, QK, QP2, FY1st and Undefined are not
    // auto-tunable either.
    switch (m_nType) {
    case RvType::P: case RvType::QP: case RvType::RP: case RvType::NV: case RvType::YP:
        return 1;
    default:
        return 0;
    }
}

int CRvTypeMng::IsNewGenType(int code)
{
    return code == RvType::RK || code == RvType::RP || code == RvType::NV || code == RvType::YP ? 1 : 0;
}

BOOL CRvTypeMng::CheckSupportedType(int flag)
{
    bool supported = false;
    // Old, D, QP2, FY1st and Undefined are unsupported; the warning appears only when flag is 1,
    // any other flag checks silently.
    switch (m_nType) {
    case RvType::K: case RvType::QK: case RvType::P: case RvType::QP:
    case RvType::RK: case RvType::RP: case RvType::NV: case RvType::YP:
        supported = true;
        break;
    default:
        break;
    }
    if (!supported && flag == 1)
        AfxMessageBox(3098, MB_OK | MB_ICONWARNING);
    return supported ? TRUE : FALSE;
}

BOOL CRvTypeMng::CheckNewGenType(int flag)
{
    const bool ok = IsNewGenType(m_nType) == 1;
    if (!ok && flag == 1)
        AfxMessageBox(3099, MB_OK | MB_ICONWARNING);
    return ok ? TRUE : FALSE;
}

// ---------------------------------------------------------------- auto-tuning levels, range

int CRvTypeMng::Prm87ToLevel(int value) const
{
    // Levels split at 1000 and at a top of 2000 for NV or 1500 otherwise, so LevelToPrm87's values
    // map back: 500 to 1, 1000 to 2, 1500 (2000 for NV) to 3; anything below 1000 is level 1.
    const int top = m_nType == RvType::NV ? 2000 : 1500;
    if (value >= top)
        return 3;
    if (value < 1000)
        return 1;
    return 2;
}

int CRvTypeMng::LevelToPrm87(int level) const
{
    // NV's level 3 is 2000 instead of 1500; a level outside 1..3 gives 0 for NV but level*500 for
    // the other types.
    if (m_nType == RvType::NV) {
        switch (level) {
        case 1: return 500;
        case 2: return 1000;
        case 3: return 2000;
        default: return 0;
        }
    }
    return level * 500;
}

// The level is not range-checked: level 2 gives 1000 for NV, 3950 for YP and 500 for every other
// type.
int CRvTypeMng::LevelToPrm89(int level) const
{
    if (m_nType == RvType::NV)
        return level * 500;
    if (m_nType == RvType::YP)
        return level * 1550 + 850;
    return level * 200 + 100;
}

void CRvTypeMng::GetPositionRange(int& minimum, int& maximum) const
{
    // Each range has one more negative value than positive; YP's runs from -4194304 (-2^22) to
    // 4194303.
    if (m_nType == RvType::YP) {
        minimum = -4194304;
        maximum = 4194303;
    } else {
        minimum = -540672;
        maximum = 540671;
    }
}

// ---------------------------------------------------------------- gain switch

int CRvTypeMng::IsGainSwitchText(const QString& text)
{
    // Only the exact texts "0" to "15" pass, so "07", " 7" and "16" fail.
    for (int i = 0; i <= 15; ++i) {
        if (text == QString::number(i))
            return 1;
    }
    return 0;
}

BOOL CRvTypeMng::ReadGainSwitchPrm(CMSCommDlg* link, int which, int& value)
{
    value = 0;
    if (!link)
        return FALSE;
    // Only NV has the two switch parameters, so other types, and which values other than 1 or 2,
    // succeed with value 0 and send nothing.
    if (m_nType != RvType::NV || (which != 1 && which != 2))
        return TRUE;
    const QString reply = Exchange(link, which == 1 ? QStringLiteral("L9 101\r\n") : QStringLiteral("L9 102\r\n"));
    if (IsGainSwitchText(reply)) {
        value = reply.toInt();
        return TRUE;
    }
    // A reply outside "0".."15", a link failure included, warns and leaves value at 0.
    AfxMessageBox(3080, MB_OK | MB_ICONWARNING);
    return FALSE;
}

void CRvTypeMng::ReadGainSwitchDigits(CMSCommDlg* link, QString& g1, QString& g2)
{
    g1.clear();
    g2.clear();
    // The NV reads go through ReadGainSwitchPrm, so a failed one warns and leaves its text empty.
    if (m_nType == RvType::NV) {
        int value = 0;
        if (ReadGainSwitchPrm(link, 1, value))
            g1 = Format("%d", value);
        if (ReadGainSwitchPrm(link, 2, value))
            g2 = Format("%d", value);
        return;
    }
    if (!link)
        return;
    // RK, RP and YP read both digits with one query; the remaining types use the two-address
    // command.
    if (IsTypeRkRpYp()) {
        QString text = QStringLiteral("L9M 1015\r\n");
        if (link->QueryInPlace(text)) {
            // After a successful query the text's first and last characters are taken as the two
            // digits.
            g1 = text.left(1);
            g2 = text.right(1);
        }
        return;
    }
    QString text = QStringLiteral("L99 FFFF83B0 FFFF83B1\r\n");
    if (link->QueryInPlace(text)) {
        // Two characters each from positions 11 and 14, the same places IsGainSwitchZero reads.
        g1 = text.mid(11, 2);
        g2 = text.mid(14, 2);
    }
}

BOOL CRvTypeMng::IsGainSwitchZero(CMSCommDlg* link)
{
    if (!link)
        return FALSE;
    if (m_nType == RvType::NV) {
        const QString g1 = Exchange(link, QStringLiteral("L9 101\r\n"));
        // A failed first read gives FALSE; the second reply is not checked, but anything other
        // than "0", a failure included, also gives FALSE.
        if (!IsSuccessReply(g1))
            return FALSE;
        const QString g2 = Exchange(link, QStringLiteral("L9 102\r\n"));
        return g1 == QLatin1String("0") && g2 == QLatin1String("0") ? TRUE : FALSE;
    }
    // Value used when an RK, RP or YP driver answers "*": 0xFF & 0x4FE is 0xFE, so that case
    // reports non-zero.
    QString h = QStringLiteral("FF");
    if (IsTypeRkRpYp()) {
        const QString reply = Exchange(link, QStringLiteral("L9M 1015\r\n"));
        // A lost or empty reply must not pass for a switch at zero.
        if (reply.isEmpty() || reply == kComErr)
            return FALSE;
        if (reply != QLatin1String("*"))
            h = reply;
    } else {
        // The line used is the third one received after the command; the first two are read and
        // dropped.
        link->SendData(QStringLiteral("L99 FFFF83B0 FFFF83B1\r\n"));
        link->RecvData();
        link->RecvData();
        const QString line = link->RecvData();
        // The digits sit at 11-12 and 14-15; a failed or short line holds none.
        if (!IsSuccessReply(line) || line.size() < 16)
            return FALSE;
        h = line.mid(11, 2) + line.mid(14, 2);
    }
    // Only the bits of mask 0x4FE decide: "0001" gives 1 & 0x4FE = 0 and so TRUE, while "0002"
    // gives FALSE.
    return (LeadingHex(h) & 0x4FEul) == 0 ? TRUE : FALSE;
}

BOOL CRvTypeMng::ClearGainSwitchPrms(CMSCommDlg* link)
{
    if (!link)
        return FALSE;
    // Only NV has these parameters; other types succeed without sending anything.
    if (m_nType != RvType::NV)
        return TRUE;
    // Parameter 102 is cleared only after 101 succeeded, so a failure there can leave 101 at 0 and
    // 102 unchanged.
    if (!IsSuccessReply(Exchange(link, QStringLiteral("L7 101 0\r\n"))))
        return FALSE;
    return IsSuccessReply(Exchange(link, QStringLiteral("L7 102 0\r\n"))) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- driver information

QString CRvTypeMng::ReadIoInterfaceName(CMSCommDlg* link)
{
    // Types outside the new-generation group show "-" without using the link.
    if (!IsNewGenType(m_nType))
        return QStringLiteral("-");
    if (!link)
        return QString();
    QString text = QStringLiteral("L9M 1020\r\n");
    if (!link->QueryInPlace(text))
        return QString();
    // Exact reply texts "0" to "6" map to their names; any other reply gives the text of id 2007.
    static const struct { const char* reply; UINT id; } kKinds[] = {
        {"0", 4841}, {"1", 4842}, {"2", 4843}, {"3", 4844}, {"4", 4845}, {"5", 4901}, {"6", 4902},
    };
    for (const auto& k : kKinds) {
        if (text == QLatin1String(k.reply))
            return LoadStringId(k.id);
    }
    return LoadStringId(2007);
}

double CRvTypeMng::VersionFromReply(const QString& reply)
{
    // The number follows the leading "Ver": digits and one point.
    QString digits;
    bool point = false;
    // Starts after the three characters of "Ver" and keeps only the first point, so "Ver3.62.1"
    // gives 3.62; a reply without digits gives 0.0.
    for (qsizetype i = 3; i < reply.size(); ++i) {
        const char16_t c = reply[i].unicode();
        if (c >= '0' && c <= '9') {
            digits += QChar(c);
        } else if (c == '.' && !point) {
            point = true;
            digits += QChar(c);
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

BOOL CRvTypeMng::DetectTypeOnly(CMSCommDlg* link, QString& typeName, QString& reply)
{
    if (!link)
        return FALSE;
    const QString answer = Exchange(link, QStringLiteral("L88\r\n"));
    // Only the link failure text aborts; an empty or "*" reply still goes to the rules, which
    // ignore replies of 7 characters or fewer.
    if (answer == kComErr)
        return FALSE;
    reply = answer;
    // Virtual, so on the FFT manager its QP2 rule applies.
    DetectTypeFromVersion(link, VersionFromReply(answer), answer, typeName);
    return TRUE;
}

BOOL CRvTypeMng::IdentifyDriver(CMSCommDlg* link, QString& typeName, QString& model, QString& reply,
                                double& version)
{
    if (!link)
        return FALSE;
    const QString answer = Exchange(link, QStringLiteral("L88\r\n"));
    if (answer == kComErr)
        return FALSE;
    reply = answer;
    version = VersionFromReply(answer);
    DetectTypeFromVersion(link, version, reply, typeName);
    // Model reading switches on the type just detected, so it must follow the detection; if
    // detection returned early, the model follows the previous type.
    ReadModelName(link, version, model, typeName);
    return TRUE;
}

void CRvTypeMng::DetectTypeFromVersion(CMSCommDlg* link, double version, const QString& reply,
                                       QString& typeName)
{
    DetectTypeByRules(link, version, reply, typeName, false);
}

void CRvTypeMng::DetectTypeByRules(CMSCommDlg* link, double v, const QString& r, QString& typeName,
                                   bool withQP2)
{
    // A reply of 7 characters or fewer leaves typeName and m_nType unchanged.
    if (r.size() <= 7)
        return;
    UINT id;
    // Order matters: "NV" and the "Y" rule come first, and "QP3" before "QP2" and "QP" since "QP"
    // is part of both; e.g. version 3.60 with "QP" but no "QP3" gives id 5005, the QP type.
    if (Contains(r, "NV")) {
        id = 5010;
    } else if (v >= 7 && v < 8 && Contains(r, "Y")) {
        id = 5014;
    } else if (Contains(r, "QP3")) {
        id = 5008;
        // A "*" reply or a leading number above 7 gives RK (5007) instead of RP (5008); without a
        // link the reply is "Com Err", which reads as 0, so RP stays.
        const QString sub = Exchange(link, QStringLiteral("L9M 1019\r\n"));
        if (sub == QLatin1String("*") || LeadingInt(sub) > 7)
            id = 5007;
    } else if (withQP2 && v >= 3.8 && v < 4 && Contains(r, "QP2")) {
        id = 5006;
    } else if (v >= 3.58 && v < 4 && Contains(r, "QP")) {
        id = 5005;
    } else if (v >= 3.5 && v < 4) {
        id = 5004;
    } else if (v >= 3.18 && v < 3.5 && Contains(r, "QK")) {
        id = 5003;
    } else if (v >= 3 && v < 3.5) {
        id = 5002;
    } else if (v >= 1.2 && v < 3) {
        id = 5001;
    } else if (v < 1.2) {
        id = 5000;
    } else {
        // Reached for versions of 4 and above that no name rule matched.
        id = 5013;
    }
    typeName = LoadStringId(id);
    // The code comes back from the name through the id-to-code pairing of TypeCodeFromName, e.g.
    // id 5005 gives code 6 (QP).
    m_nType = TypeCodeFromName(typeName);
}

void CRvTypeMng::ReadModelName(CMSCommDlg* link, double version, QString& model, const QString&)
{
    ReadModelByType(link, version, model, false);
}

void CRvTypeMng::ReadModelByType(CMSCommDlg* link, double version, QString& model, bool qp2HasSuffix)
{
    QString suffix;
    // Only types with a model query reach the exchange below; the others get the fixed "RV
    // Series".
    switch (m_nType) {
    case RvType::RK: case RvType::RP: suffix = QStringLiteral("R"); break;
    case RvType::NV: suffix = QStringLiteral("N"); break;
    case RvType::YP: suffix = QStringLiteral("Y"); break;
    case RvType::QK: case RvType::QP: suffix = QStringLiteral("Q"); break;
    case RvType::QP2:
        // The FFT manager passes true, so there QP2 reads its model with a "Q" suffix.
        if (!qp2HasSuffix) {
            model = QStringLiteral("RV Series");
            return;
        }
        suffix = QStringLiteral("Q");
        break;
    case RvType::P:
        // P from version 3.6 on queries its model and adds no suffix.
        if (version < 3.6) {
            model = QStringLiteral("RV Series");
            return;
        }
        break;
    default:
        model = QStringLiteral("RV Series");
        return;
    }
    QString reply = Exchange(link, QStringLiteral("L9M 1006\r\n"));
    // A link failure leaves only the suffix as the model, e.g. "Q" for QP.
    if (reply == kComErr)
        reply.clear();
    model = reply + suffix;
}

// ---------------------------------------------------------------- I/O signal names

void CRvTypeMng::ReadIoAssignment(CMSCommDlg* link, QString names[32], int table, const std::int16_t* record)
{
    using IoSignalNames::Column;
    // A record from the caller takes the place of the link: values come from it, and the port need
    // not be open.
    const bool online = link && link->IsPortOpen();
    const bool known = online || record != nullptr;
    const bool newGen = IsNewGenType(m_nType) == 1;

    // Record slot and driver command of each I/O function parameter; the
    // driver is asked afresh each time a signal needs the value.
    auto value = [&](int slot) -> QString {
        // Index order matches the enum below and the record slots: slot 0 is parameter 36, slots 1
        // to 6 are 52, 53, 54, 56, 57 and 58.
        static const char* const kCommands[] = {"L9 36\r\n",  "L9M 52\r\n", "L9M 53\r\n", "L9M 54\r\n",
                                                "L9M 56\r\n", "L9M 57\r\n", "L9M 58\r\n"};
        if (record)
            return Format("%d", record[slot]);
        return Exchange(link, QLatin1String(kCommands[slot]));
    };
    enum { P36, P52, P53, P54, P56, P57, P58 };

    // With neither link nor record, each signal keeps the Default column except 9, 10 and 29,
    // whose column then depends on the type group alone.
    for (int signal = 0; signal < IoSignalNames::kSignalCount; ++signal) {
        Column column = Column::Default;
        switch (signal) {
        case 4:
            if (known) {
                const QString v = value(P36);
                // New-generation drivers take the alternate name for parameter 36 values 3, 4 or
                // 5, older ones only for 3.
                if (newGen)
                    column = v == QLatin1String("3") || v == QLatin1String("4") || v == QLatin1String("5") ? Column::Alternate : Column::Default;
                else
                    column = v == QLatin1String("3") ? Column::Alternate : Column::Default;
            }
            break;
        case 5:
            if (newGen && known) {
                const QString v = value(P36);
                column = v == QLatin1String("4") || v == QLatin1String("5") ? Column::Alternate : Column::Default;
            }
            break;
        case 9:
            if (newGen && known) {
                const QString v = value(P52);
                // Only table 2 has a third name, chosen when parameter 52 is 999.
                if (table == 2 && v == QLatin1String("999"))
                    column = Column::Third;
                else
                    column = v == QLatin1String("1") ? Column::Default : Column::Alternate;
            } else {
                column = newGen ? Column::Default : Column::Alternate;
            }
            break;
        case 10:
            // Tests the RK/RP/YP group, not the new-generation one, so an NV driver always gets
            // the alternate name of signal 10.
            if (IsTypeRkRpYp() && known)
                column = value(P53) == QLatin1String("1") ? Column::Default : Column::Alternate;
            else
                column = IsTypeRkRpYp() ? Column::Default : Column::Alternate;
            break;
        case 11:
            if (newGen && known)
                column = value(P54) == QLatin1String("1") ? Column::Alternate : Column::Default;
            break;
        case 27:
            if (newGen && known)
                column = value(P56) == QLatin1String("1") ? Column::Alternate : Column::Default;
            break;
        case 28:
            if (newGen && known)
                column = value(P57) == QLatin1String("1") ? Column::Alternate : Column::Default;
            break;
        case 29:
            // Signal 29 switches on the value 11 of parameter 58, not on 1 as the others do.
            if (newGen && known)
                column = value(P58) == QLatin1String("11") ? Column::Alternate : Column::Default;
            else
                column = newGen ? Column::Default : Column::Alternate;
            break;
        default:
            break;
        }
        names[signal] = IoSignalNames::Name(signal, table, column);
    }
}
