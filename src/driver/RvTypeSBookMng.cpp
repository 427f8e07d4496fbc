/*
 * Keeps the edit data's own type apart from the connected driver's type in m_nType and builds, for
 * that edit type, a series-specific parameter information object that the parameter queries
 * forward to. The edit type is set by SetEditType, from stored text by SetEditTypeText, or from
 * the driver type by SyncEditType. The last two rebuild the information at once; SetEditType does
 * not. Identification sends the ROM version query over the link, parses the version number,
 * detects the type and reads the model. The model text, and in IdentifyDriver also the version,
 * are kept for later pages. SetVersionText hands a new firmware version to the current
 * information, and CreatePrmInfo gives it to P and QP information when it builds them.
 */
#include "driver/RvTypeSBookMng.h"

#include "driver/MSCommDlg.h"
#include "driver/PrmInfo.h"
#include "driver/PrmInfoKQK.h"
#include "driver/PrmInfoNV.h"
#include "driver/PrmInfoPQP.h"
#include "driver/PrmInfoRPRK.h"
#include "driver/PrmInfoYP.h"
#include "driver/RvTypeCodes.h"
#include "platform/Format.h"

namespace {

// The identification methods compare the reply with this text; any reply equal to it makes them
// return FALSE before any detection.
const QString kComErr = QStringLiteral("Com Err");

// The ROM version reply, or "Com Err" when there is no link.
QString ReadRomVersion(CMSCommDlg* link)
{
    if (!link)
        return kComErr;
    // The reply is read right after the query on the same link. DetectType, IdentifyTypeAndModel
    // and IdentifyDriver all start with this exchange.
    link->SendData(QStringLiteral("L88\r\n"));
    return link->RecvData();
}

} // namespace

// Starts with edit type P, version 0.0 and no parameter information, so the forwarders give their
// neutral answers until CreatePrmInfo runs.
CRvTypeSBookMng::CRvTypeSBookMng() : m_nEditType(RvType::P), m_dVersion(0.0) {}

CRvTypeSBookMng::~CRvTypeSBookMng() = default;

// ---------------------------------------------------------------- edit type

void CRvTypeSBookMng::SetEditType(std::int16_t code)
{
    m_nEditType = code;
}

void CRvTypeSBookMng::SyncEditType()
{
    // Copies the connected driver's type and rebuilds the information. If that type has no series
    // table, CreatePrmInfo leaves none and the forwarders answer neutrally.
    m_nEditType = m_nType;
    CreatePrmInfo();
}

int CRvTypeSBookMng::IsEditTypeConnected()
{
    // Gives 1 only when the edit data's type equals m_nType. An edit type set offline or by
    // conversion gives 0.
    return m_nEditType == m_nType ? 1 : 0;
}

std::int16_t CRvTypeSBookMng::GetEditType()
{
    return m_nEditType;
}

QString CRvTypeSBookMng::GetEditTypeName()
{
    return TypeNameFromCode(m_nEditType);
}

void CRvTypeSBookMng::SetEditTypeText(const QString& text)
{
    // Empty stored text is skipped, so the edit type and its information stay as they are.
    if (text.isEmpty())
        return;
    // Stored data: anything but a known type code leaves the edit type alone.
    const int code = CPrmInfo::ParseInt(text);
    // A code in this range whose type has no series table still replaces the edit type, and
    // CreatePrmInfo then drops the information.
    if (code < 1 || code > 12)
        return;
    m_nEditType = static_cast<std::int16_t>(code);
    CreatePrmInfo();
}

QString CRvTypeSBookMng::GetEditTypeText()
{
    // Written as a plain integer, so SetEditTypeText can read it back.
    return Format("%d", m_nEditType);
}

int CRvTypeSBookMng::IsEditTypeAutoTunable()
{
    // P, QP, RP, NV and YP are auto-tunable; K, QK, RK and any other code give 0.
    switch (m_nEditType) {
    case RvType::P: case RvType::QP: case RvType::RP: case RvType::NV: case RvType::YP:
        return 1;
    default:
        return 0;
    }
}

int CRvTypeSBookMng::IsEditTypeNewGen()
{
    return IsNewGenType(m_nEditType);
}

int CRvTypeSBookMng::IsEditTypeYP() const { return m_nEditType == RvType::YP ? 1 : 0; }
int CRvTypeSBookMng::IsEditTypeNV() const { return m_nEditType == RvType::NV ? 1 : 0; }

int CRvTypeSBookMng::IsEditTypeSupported() const
{
    // These are exactly the eight types CreatePrmInfo builds information for, so 1 here means the
    // forwarders have data once CreatePrmInfo has run.
    switch (m_nEditType) {
    case RvType::K: case RvType::QK: case RvType::P: case RvType::QP:
    case RvType::RK: case RvType::RP: case RvType::NV: case RvType::YP:
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- version and model

void CRvTypeSBookMng::SetVersionText(const QString& text)
{
    // Empty text keeps the last version.
    if (text.isEmpty())
        return;
    // The new version reaches the current information at once. Without information it is only
    // kept, and the next CreatePrmInfo passes it on only for P and QP.
    m_dVersion = CPrmInfo::ParseReal(text);
    if (m_pPrmInfo)
        m_pPrmInfo->SetFirmwareVersion(m_dVersion);
}

QString CRvTypeSBookMng::GetVersionText() const
{
    // With printf-style %f, 3.65 is written as 3.650000; SetVersionText reads it back with
    // ParseReal.
    return Format("%f", m_dVersion);
}

QString CRvTypeSBookMng::GetModelText()
{
    return m_strModel;
}

// ---------------------------------------------------------------- parameter information

BOOL CRvTypeSBookMng::CreatePrmInfo()
{
    // The old information is dropped first, so an edit type without a series table ends with none
    // and a FALSE return.
    m_pPrmInfo.reset();
    switch (m_nEditType) {
    case RvType::K: case RvType::QK:
        m_pPrmInfo = std::make_unique<CPrmInfoKQK>();
        break;
    case RvType::P: case RvType::QP:
        m_pPrmInfo = std::make_unique<CPrmInfoPQP>();
        // Only the P/QP information takes the firmware version, which comes from the last
        // IdentifyDriver or SetVersionText.
        m_pPrmInfo->SetFirmwareVersion(m_dVersion);
        break;
    case RvType::RK: case RvType::RP:
        m_pPrmInfo = std::make_unique<CPrmInfoRPRK>();
        break;
    case RvType::NV:
        m_pPrmInfo = std::make_unique<CPrmInfoNV>();
        break;
    case RvType::YP:
        m_pPrmInfo = std::make_unique<CPrmInfoYP>();
        break;
    default:
        return FALSE;
    }
    // Records the exact edit type in the information, since one class serves both K and QK and
    // another both RK and RP.
    m_pPrmInfo->m_nOwnType = m_nEditType;
    return TRUE;
}

BOOL CRvTypeSBookMng::RecreatePrmInfo()
{
    return CreatePrmInfo();
}

void CRvTypeSBookMng::DeletePrmInfo()
{
    m_pPrmInfo.reset();
}

void CRvTypeSBookMng::BindParameterSet(QString* valueTexts, int* storeFlags, std::int16_t sourceType,
                                       std::int16_t* results)
{
    // The information is always rebuilt for the current edit type, dropping any earlier object.
    // For an edit type without a series table nothing is bound or converted and the arrays stay
    // untouched.
    CreatePrmInfo();
    if (!m_pPrmInfo)
        return;
    // Points the information at the caller's arrays and sourceType; ConvertToType then runs on
    // them.
    m_pPrmInfo->Bind(valueTexts, storeFlags, sourceType, results);
    m_pPrmInfo->ConvertToType();
    // The arrays belong to the caller and may not outlive this call.
    m_pPrmInfo->Bind(nullptr, nullptr, sourceType, nullptr);
}

int CRvTypeSBookMng::GetFlagA(int number) const { return m_pPrmInfo ? m_pPrmInfo->GetFlagA(number) : 0; }
int CRvTypeSBookMng::GetFlagB(int number) const { return m_pPrmInfo ? m_pPrmInfo->GetFlagB(number) : 0; }
int CRvTypeSBookMng::GetFlagC(int number) const { return m_pPrmInfo ? m_pPrmInfo->GetFlagC(number) : 0; }

int CRvTypeSBookMng::GetDefaultStoreFlag(int number) const
{
    return m_pPrmInfo ? m_pPrmInfo->GetFlagD(number) : 0;
}

int CRvTypeSBookMng::IsKindSelectable(int number) const
{
    if (!m_pPrmInfo)
        return 0;
    // Display kinds 1 and 3 to 6 count as selectable; kind 2 and any other give 0.
    switch (m_pPrmInfo->GetDisplayKind(number)) {
    case 1: case 3: case 4: case 5: case 6:
        return 1;
    default:
        return 0;
    }
}

int CRvTypeSBookMng::IsIoParamNo(int number) const
{
    // Gives 0 without information even though the test itself is the shared static one of
    // CPrmInfo.
    return m_pPrmInfo ? CPrmInfo::IsIoParamNo(number) : 0;
}

int CRvTypeSBookMng::IsDefaultValue(const QString& valueText, int number) const
{
    return m_pPrmInfo ? m_pPrmInfo->IsDefaultValue(valueText, number) : 0;
}

int CRvTypeSBookMng::GetIntMin(int number) const { return m_pPrmInfo ? m_pPrmInfo->GetIntMin(number) : 0; }
double CRvTypeSBookMng::GetRealMin(int number) const { return m_pPrmInfo ? m_pPrmInfo->GetRealMin(number) : 0.0; }
int CRvTypeSBookMng::GetIntMax(int number) const { return m_pPrmInfo ? m_pPrmInfo->GetIntMax(number) : 0; }
double CRvTypeSBookMng::GetRealMax(int number) const { return m_pPrmInfo ? m_pPrmInfo->GetRealMax(number) : 0.0; }

int CRvTypeSBookMng::GetIntDefault(int number) const
{
    return m_pPrmInfo ? m_pPrmInfo->GetIntDefault(number) : 0;
}

int CRvTypeSBookMng::GetLongDefault(int number) const
{
    return m_pPrmInfo ? m_pPrmInfo->GetLongDefault(number) : 0;
}

double CRvTypeSBookMng::GetRealDefault(int number) const
{
    return m_pPrmInfo ? m_pPrmInfo->GetRealDefault(number) : 0.0;
}

void CRvTypeSBookMng::FillDefaultIfEmpty(QString& text, int number)
{
    if (m_pPrmInfo)
        m_pPrmInfo->FillDefaultIfEmpty(text, number);
}

void CRvTypeSBookMng::FormatParamText(QString& text, int number)
{
    if (m_pPrmInfo)
        m_pPrmInfo->FormatParamText(text, number);
}

// ---------------------------------------------------------------- identification

BOOL CRvTypeSBookMng::DetectType(CMSCommDlg* link, QString& typeName)
{
    // Without a link this returns FALSE and leaves typeName as it was.
    const QString reply = ReadRomVersion(link);
    if (reply == kComErr)
        return FALSE;
    DetectTypeFromVersion(link, VersionFromReply(reply), reply, typeName);
    return TRUE;
}

BOOL CRvTypeSBookMng::IdentifyTypeAndModel(CMSCommDlg* link, QString& typeName, QString& model)
{
    const QString reply = ReadRomVersion(link);
    if (reply == kComErr)
        return FALSE;
    // Unlike IdentifyDriver, the version found here is not stored; only the model text is kept for
    // GetModelText.
    const double version = VersionFromReply(reply);
    DetectTypeFromVersion(link, version, reply, typeName);
    // The model query takes the type just detected, so detection must come first.
    ReadModelName(link, version, model, typeName);
    m_strModel = model;
    return TRUE;
}

BOOL CRvTypeSBookMng::IdentifyDriver(CMSCommDlg* link, QString& typeName, QString& model, QString& reply,
                                     double& version)
{
    const QString answer = ReadRomVersion(link);
    if (answer == kComErr)
        return FALSE;
    // reply and version are written only after a successful read. On failure they keep their old
    // values, like typeName and model.
    reply = answer;
    version = VersionFromReply(answer);
    // Stored before detection so that a later CreatePrmInfo for P or QP uses the identified
    // version. An information object that already exists is not updated here.
    m_dVersion = version;
    DetectTypeFromVersion(link, version, reply, typeName);
    ReadModelName(link, version, model, typeName);
    m_strModel = model;
    return TRUE;
}
