/*
 * Copies the AI gain tuning condition between the registry and its members, one id at a time, and
 * reads one integer from the settings file. Ids 8 and 10 hold the two weights as UTF-16 text.
 * Every other id in the range holds a 32-bit integer, reached through IntMember. Load and Save
 * walk the same ids in the same order, so WeightMember and IntMember together must cover every id
 * from kFirstId to kLastId.
 */
#include "waveform/AIGainRegistry.h"

#include "platform/Format.h"
#include "platform/IniFile.h"
#include "shell/common/RegistryAccess.h"
#include "shell/common/Utilities.h"
#include "waveform/AIGainTuneCondition.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kStab1WeightId = 8;
constexpr int kStab2WeightId = 10;
constexpr int kFirstConditionId = 11;

// The integer member an id stands for (the weights excepted); C is the
// condition, const or not.
template <typename C> auto IntMember(C& c, int id) -> decltype(&c.m_nCamCurve)
{
    switch (id) {
    case 2: return &c.m_nCamCurve;
    case 3: return &c.m_bAutoTuning;
    case 4: return &c.m_nTuningMode;
    case 5: return &c.m_bUsePrm67;
    case 6: return &c.m_bUsePrm72;
    case 7: return &c.m_nStab1Amplitude;
    case 9: return &c.m_nStab2Amplitude;
    default: break;
    }
    if (id < kFirstConditionId || id > CAIGainRegistry::kLastId)
        return nullptr;
    // Ids 11 to 50 form ten rows of four fields. For id 26, (26 - 11) / 4 = 3 picks row 3, and (26
    // - 11) % 4 = 3 picks that row's minus field.
    auto& row = c.m_conditions[static_cast<size_t>((id - kFirstConditionId) / 4)];
    switch ((id - kFirstConditionId) % 4) {
    case 0: return &row.check;
    case 1: return &row.amplitude;
    case 2: return &row.times;
    default: return &row.minus;
    }
}

template <typename C> auto WeightMember(C& c, int id) -> decltype(&c.m_dStab1Weight)
{
    // Both loops check this first, because IntMember returns null for ids 8 and 10.
    return id == kStab1WeightId ? &c.m_dStab1Weight : id == kStab2WeightId ? &c.m_dStab2Weight : nullptr;
}

} // namespace

void CAIGainRegistry::Load(CAIGainTuneCondition& condition)
{
    CRegistryAccess registry;
    for (int id = kFirstId; id <= kLastId; ++id) {
        if (double* weight = WeightMember(condition, id)) {
            char16_t buffer[128] = {};
            // A failed read skips the id and leaves the weight as it was.
            if (registry.Read(id, buffer) != 0)
                continue;
            const std::string text = QString::fromUtf16(buffer).trimmed().toStdString();
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // Only a whole finite number replaces the member: empty or other text read as 0.
            if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(v))
                *weight = v;
            continue;
        }
        qint32 value = 0;
        // The value is stored only when the read succeeds. Every id in the loop other than 8 and
        // 10 gets a member from IntMember here.
        if (registry.Read(id, &value) == 0)
            *IntMember(condition, id) = value;
    }
}

int CAIGainRegistry::Save(const CAIGainTuneCondition& condition)
{
    CRegistryAccess registry;
    const CAIGainTuneCondition& c = condition;
    for (int id = kFirstId; id <= kLastId; ++id) {
        int result = 0;
        if (const double* weight = WeightMember(c, id)) {
            const QString text = Format(QStringLiteral("%lf"), *weight);
            // The byte count includes the terminating null. For example, "0.500000" has 8
            // characters and is written as 18 bytes.
            result = registry.Write(id, text.utf16(), static_cast<unsigned>((text.size() + 1) * 2));
        } else {
            const qint32 value = *IntMember(c, id);
            result = registry.Write(id, &value, 4);
        }
        if (result != 0)
            return id;
    }
    return 0;
}

int CAIGainRegistry::GetGainAdjustValue()
{
    QString ini;
    GetSettingIniPath(ini);
    return static_cast<int>(
        GetPrivateProfileInt(QStringLiteral("AIGainSetting"), QStringLiteral("GainAdjustValue"), 1, ini));
}
