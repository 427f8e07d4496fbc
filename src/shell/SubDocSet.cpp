#include "shell/SubDocSet.h"
#include "shell/EmptyFFTDoc.h"
#include "shell/EmptyIOCheckDoc.h"
#include "shell/RvInfoDoc.h"
#include "shell/EmptyResolverCheckDoc.h"
#include "shell/RvSettingDoc.h"
#include "shell/EmptySpeedDoc.h"
#include "shell/EmptyTuningDoc.h"
#include "shell/EmptyEditData.h"
#include "shell/common/Utilities.h"

namespace {

CSubDocSet::Factories& TheFactories()
{
    static CSubDocSet::Factories factories;
    return factories;
}

template <typename T, typename Default>
T* Make(const std::function<T*()>& factory)
{
    T* doc = factory ? factory() : nullptr;
    return doc ? doc : new Default;
}

} // namespace

void CSubDocSet::SetFactories(Factories factories) { TheFactories() = std::move(factories); }
const CSubDocSet::Factories& CSubDocSet::GetFactories() { return TheFactories(); }

CSubDocSet::CSubDocSet()
{
    const Factories& f = TheFactories();
    m_pEditData = Make<CEditDataSubDoc, CEmptyEditData>(f.editData);
    m_pSpeed = Make<CSpeedSubDoc, CEmptySpeedDoc>(f.speed);
    m_pFFT = Make<CFFTSubDoc, CEmptyFFTDoc>(f.fft);
    m_pIOCheck = Make<CCheckSubDoc, CEmptyIOCheckDoc>(f.ioCheck);
    m_pResolverCheck = Make<CCheckSubDoc, CEmptyResolverCheckDoc>(f.resolverCheck);
    m_pSetting = Make<CRvSettingDoc, CRvSettingDoc>(f.setting);
    m_pTuning = Make<CTuningSubDoc, CEmptyTuningDoc>(f.tuning);
    m_pInfo = Make<CRvInfoDoc, CRvInfoDoc>(f.info);
}

CSubDocSet::~CSubDocSet()
{
    for (int i = 0; i < kCount; ++i)
        delete GetAt(i);
}

CSubDocument* CSubDocSet::GetAt(int index) const
{
    switch (index) {
    case 0: return m_pEditData;
    case 1: return m_pSpeed;
    case 2: return m_pFFT;
    case 3: return m_pIOCheck;
    case 4: return m_pResolverCheck;
    case 5: return m_pSetting;
    case 6: return m_pTuning;
    case 7: return m_pInfo;
    default: return nullptr;
    }
}

CSubDocument* CSubDocSet::GetSection(int sectionId) const
{
    switch (sectionId) {
    case 1: return m_pEditData;
    case 2: return m_pSpeed;
    case 3: return m_pFFT;
    case 4: return m_pIOCheck;
    case 5: return m_pResolverCheck;
    case 6: return m_pInfo;
    default: return nullptr;
    }
}

BOOL CSubDocSet::HasSectionRecord(int sectionId) const
{
    const CSubDocument* doc = GetSection(sectionId);
    return doc && doc->HasContainerRecord();
}

void CSubDocSet::SerializeSection(CArchive* archive, int sectionId)
{
    if (CSubDocument* doc = GetSection(sectionId); doc && archive)
        doc->Serialize(*archive);
}

BOOL CSubDocSet::ResetSection(int sectionId)
{
    CSubDocument* doc = GetSection(sectionId);
    return doc ? doc->OnNewDocument() : FALSE;
}

BOOL CSubDocSet::OpenSubDocument(const QString& path, int kind)
{
    // Kinds 1 to 5 are the stored sections 1 to 5.
    if (kind < 1 || kind > 5)
        return FALSE;
    return GetSection(kind)->OnOpenDocument(path);
}

BOOL CSubDocSet::SaveSubDocument(const QString& path, int kind)
{
    switch (kind) {
    case 1: return m_pEditData->OnSaveDocument(path);
    case 2: return SaveSpeedWaves(path);
    case 3: return SaveFFTWaves(path);
    case 4: return m_pIOCheck->OnSaveDocument(path);
    case 5: return m_pResolverCheck->OnSaveDocument(path);
    default: return FALSE;
    }
}

BOOL CSubDocSet::SaveAsTextForPage(const QString& path, int pageKind)
{
    switch (pageKind) {
    case 0:
        m_pEditData->m_bTextExport = 0;
        return m_pEditData->OnSaveDocument(path);
    case 1: return m_pSetting->OnSaveDocument(path);
    case 2: return m_pTuning->OnSaveDocument(path);
    case 3:
        m_pEditData->m_bTextExport = 1;
        return m_pEditData->OnSaveDocument(path);
    case 4: return SaveSpeedWaves(path);
    case 5: return SaveFFTWaves(path);
    case 6: return m_pIOCheck->OnSaveDocument(path);
    case 7: return m_pResolverCheck->OnSaveDocument(path);
    default: return FALSE;
    }
}

BOOL CSubDocSet::SaveSpeedWaves(const QString& path)
{
    if (IsSettingFile(path))
        return m_pSpeed->OnSaveDocument(path);
    return m_pSpeed->SaveNumberedFiles(path);
}

BOOL CSubDocSet::SaveFFTWaves(const QString& path)
{
    if (IsSettingFile(path))
        return m_pFFT->OnSaveDocument(path);
    return m_pFFT->SaveNumberedFiles(path);
}
