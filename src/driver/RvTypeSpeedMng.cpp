/*
 * Answers the speed-waveform settings for the connected type in m_nType. These are fixed per-type
 * values for sample period, channel count, full scale and time factor, and five-entry text lists
 * for the full-scale and time-scale choices. Each choice query first picks a list by type, and for
 * RK by IsLargeRkModel, then indexes it or searches it for the current text. The time-scale button
 * follows a separate cycle list whose order differs from the display list. A type without a list
 * gives 0, "0" or "0.0".
 */
#include "driver/RvTypeSpeedMng.h"

#include "driver/RvTypeCodes.h"
#include "platform/MessageBox.h"

namespace {

// Every choice list has exactly five entries, indexed 0 to 4.
constexpr int kChoices = 5;

const char* const kRangeSmall[kChoices] = {"1000", "5000", "10000", "50000", "100000"};
const char* const kRangeYP[kChoices] = {"10000", "50000", "100000", "400000", "770000"};
const char* const kScaleLargeRk[kChoices] = {"0.1", "0.2", "0.3", "0.6", "1.0"};
const char* const kScaleOther[kChoices] = {"0.3", "0.5", "1.0", "2.0", "3.0"};
// Order in which the time-scale button steps through the choices.
const char* const kCycleLargeRk[kChoices] = {"0.3", "0.2", "0.6", "0.1", "1.0"};
const char* const kCycleOther[kChoices] = {"1.0", "0.5", "2.0", "0.3", "3.0"};

// The entry after current in list, "0" after the last or for an unknown text.
QString NextIn(const char* const* list, const QString& current)
{
    if (!list)
        return QStringLiteral("0");
    // Stops one short of the end, so the last entry has no successor. With kCycleOther, "2.0"
    // gives "0.3" but "3.0" gives "0".
    for (int i = 0; i + 1 < kChoices; ++i) {
        if (current == QLatin1String(list[i]))
            return QLatin1String(list[i + 1]);
    }
    return QStringLiteral("0");
}

} // namespace

CRvTypeSpeedMng::CRvTypeSpeedMng() = default;

CRvTypeSpeedMng::~CRvTypeSpeedMng() = default;

int CRvTypeSpeedMng::GetSamplePeriod()
{
    switch (m_nType) {
    case RvType::RP: return 700;
    case RvType::NV: return 1500;
    case RvType::YP: return 700;
    default: return 0;
    }
}

int CRvTypeSpeedMng::GetChannelCount()
{
    // Only RP, NV and YP have 12 channels. RK has a full scale and a time factor but gives 0 here.
    return m_nType == RvType::RP || m_nType == RvType::NV || m_nType == RvType::YP ? 12 : 0;
}

int CRvTypeSpeedMng::GetFullScale()
{
    switch (m_nType) {
    case RvType::RK: case RvType::RP: case RvType::NV: return 100000;
    case RvType::YP: return 770000;
    default: return 0;
    }
}

double CRvTypeSpeedMng::GetTimeFactor(const QString& model)
{
    switch (m_nType) {
    // Large RK models give 0.3 and other RK models 1.0. Types outside RK, RP, NV and YP give 0.0.
    case RvType::RK: return IsLargeRkModel(model) ? 0.3 : 1.0;
    case RvType::RP: case RvType::NV: case RvType::YP: return 1.0;
    default: return 0.0;
    }
}

bool CRvTypeSpeedMng::IsLargeRkModel(const QString& model)
{
    // An exact text match; any other spelling or suffix counts as not large.
    return model == QLatin1String("RV7152R") || model == QLatin1String("RV7190R") ||
           model == QLatin1String("RV7230R") || model == QLatin1String("RV710VR");
}

BOOL CRvTypeSpeedMng::CheckNewGenType(int flag)
{
    // Only an answer of exactly 1 from IsNewGenType passes.
    const bool ok = IsNewGenType(m_nType) == 1;
    // The warning shows only when flag is 1; with any other flag the check fails silently.
    if (!ok && flag == 1)
        AfxMessageBox(3116, MB_OK | MB_ICONWARNING);
    return ok ? TRUE : FALSE;
}

const char* const* CRvTypeSpeedMng::RangeList() const
{
    switch (m_nType) {
    case RvType::RK: case RvType::RP: case RvType::NV: return kRangeSmall;
    case RvType::YP: return kRangeYP;
    default: return nullptr;
    }
}

const char* const* CRvTypeSpeedMng::TimeScaleList(const QString& model) const
{
    switch (m_nType) {
    case RvType::RK: return IsLargeRkModel(model) ? kScaleLargeRk : kScaleOther;
    case RvType::RP: case RvType::NV: case RvType::YP: return kScaleOther;
    default: return nullptr;
    }
}

const char* const* CRvTypeSpeedMng::TimeScaleCycle(const QString& model) const
{
    switch (m_nType) {
    case RvType::RK: return IsLargeRkModel(model) ? kCycleLargeRk : kCycleOther;
    case RvType::RP: case RvType::NV: case RvType::YP: return kCycleOther;
    default: return nullptr;
    }
}

QString CRvTypeSpeedMng::GetRangeText(int index)
{
    const char* const* list = RangeList();
    // An index outside 0 to 4, or a type without a list, gives "0".
    if (!list || index < 0 || index >= kChoices)
        return QStringLiteral("0");
    return QLatin1String(list[index]);
}

QString CRvTypeSpeedMng::GetLowerRange(const QString& current)
{
    const char* const* list = RangeList();
    if (!list)
        return QStringLiteral("0");
    // Starts at 1 so the smallest entry has no lower one. For RP, "5000" gives "1000" and "1000"
    // gives "0".
    for (int i = 1; i < kChoices; ++i) {
        if (current == QLatin1String(list[i]))
            return QLatin1String(list[i - 1]);
    }
    return QStringLiteral("0");
}

QString CRvTypeSpeedMng::GetTimeScaleText(int index, const QString& model)
{
    const char* const* list = TimeScaleList(model);
    // An index out of range or a missing list gives "0.0", not the "0" of the range functions.
    if (!list || index < 0 || index >= kChoices)
        return QStringLiteral("0.0");
    return QLatin1String(list[index]);
}

QString CRvTypeSpeedMng::GetNextTimeScale(const QString& current, const QString& model)
{
    // Follows the cycle order, not the display order. For RP, "1.0" gives "0.5", although "0.5"
    // comes before "1.0" in kScaleOther.
    return NextIn(TimeScaleCycle(model), current);
}
