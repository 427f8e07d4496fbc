/*
 * The set owns the settings document's eight sub-documents and maps them two ways: by index 0 to 7
 * and by container section id 1 to 6. Factories installed once through SetFactories are shared by
 * every set made later. The open, save and path-listing methods switch on a kind or page kind and
 * route to one sub-document. For the speed and FFT waveforms, the path decides between one setting
 * file and numbered files.
 */
#include "shell/SubDocSet.h"
#include "shell/CheckSubDoc.h"
#include "shell/EditDataSubDoc.h"
#include "shell/FFTSubDoc.h"
#include "shell/RvInfoDoc.h"
#include "shell/RvSettingDoc.h"
#include "shell/SpeedSubDoc.h"
#include "shell/TuningSubDoc.h"
#include "shell/common/Utilities.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A function-local static, made on first use and shared by every set.
CSubDocSet::Factories& TheFactories()
{
    static CSubDocSet::Factories factories;
    return factories;
}

// Always throws; the message names the missing place.
[[noreturn]] void NoSubDocument(const char* place)
{
    throw std::logic_error(std::string("CSubDocSet: no ") + place +
                           " sub-document; its subsystem registers a factory before documents are made");
}

// The sub-document a factory makes; a missing factory, or one that makes
// nothing, is a fault of the program.
template <typename T>
std::unique_ptr<T> MakeRegistered(const std::function<T*()>& factory, const char* place)
{
    // An empty factory and a factory that returns null both end in the throw.
    std::unique_ptr<T> doc(factory ? factory() : nullptr);
    if (!doc)
        NoSubDocument(place);
    return doc;
}

// The shell's own sub-documents: a factory may replace them.
template <typename T>
std::unique_ptr<T> MakeOwn(const std::function<T*()>& factory)
{
    std::unique_ptr<T> doc(factory ? factory() : nullptr);
    // A null result from a factory falls back to the shell's own class.
    return doc ? std::move(doc) : std::make_unique<T>();
}

} // namespace

// Sets already made keep the sub-documents they were built with; only later constructions see the
// new factories.
void CSubDocSet::SetFactories(Factories factories) { TheFactories() = std::move(factories); }
const CSubDocSet::Factories& CSubDocSet::GetFactories() { return TheFactories(); }

CSubDocSet::CSubDocSet()
{
    // Made in index order; nothing is kept when one cannot be made.
    const Factories& f = TheFactories();
    auto editData = MakeRegistered(f.editData, "edit data");
    auto speed = MakeRegistered(f.speed, "speed waveform");
    auto fft = MakeRegistered(f.fft, "FFT");
    auto ioCheck = MakeRegistered(f.ioCheck, "I/O check");
    auto resolverCheck = MakeRegistered(f.resolverCheck, "resolver check");
    auto setting = MakeOwn(f.setting);
    auto tuning = MakeRegistered(f.tuning, "tuning status");
    auto info = MakeOwn(f.info);
    // The pointers are released only after all eight were made. If a later Make throws, the
    // unique_ptrs already filled delete their documents, and no member holds a half-built set.
    m_pEditData = editData.release();
    m_pSpeed = speed.release();
    m_pFFT = fft.release();
    m_pIOCheck = ioCheck.release();
    m_pResolverCheck = resolverCheck.release();
    m_pSetting = setting.release();
    m_pTuning = tuning.release();
    m_pInfo = info.release();
}

CSubDocSet::~CSubDocSet()
{
    // Deletes through GetAt, so the order is index order, 0 to 7.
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

// Section ids are not indexes. Section 6 is index 7, and indexes 5 and 6 (setting and tuning) have
// no section, so ids 0, 7 and above give null.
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
    // An unknown section counts as having no record.
    return doc && doc->HasContainerRecord();
}

void CSubDocSet::SerializeSection(CArchive* archive, int sectionId)
{
    // An unknown section or a null archive does nothing.
    if (CSubDocument* doc = GetSection(sectionId); doc && archive)
        doc->Serialize(*archive);
}

BOOL CSubDocSet::ResetSection(int sectionId)
{
    CSubDocument* doc = GetSection(sectionId);
    // FALSE for an unknown section; otherwise the sub-document's own New result.
    return doc ? doc->OnNewDocument() : FALSE;
}

BOOL CSubDocSet::OpenSubDocument(const QString& path, int kind)
{
    // Kinds 1 to 5 are the stored sections 1 to 5.
    if (kind < 1 || kind > 5)
        return FALSE;
    // Kinds 1 to 5 equal section ids 1 to 5, so GetSection never returns null here.
    return GetSection(kind)->OnOpenDocument(path);
}

BOOL CSubDocSet::SaveSubDocument(const QString& path, int kind, const QStringList* numbered)
{
    // Kinds 2 and 3 go through the waveform saves, which choose between a setting file and
    // numbered files; the rest save path directly.
    switch (kind) {
    case 1: return m_pEditData->OnSaveDocument(path);
    case 2: return SaveSpeedWaves(path, numbered);
    case 3: return SaveFFTWaves(path, numbered);
    case 4: return m_pIOCheck->OnSaveDocument(path);
    case 5: return m_pResolverCheck->OnSaveDocument(path);
    default: return FALSE;
    }
}

BOOL CSubDocSet::SaveAsTextForPage(const QString& path, int pageKind, const QStringList* numbered)
{
    // Page kinds 0 and 3 both save the edit data. m_bTextExport is set to 0 or 1 before each save
    // and stays so afterwards.
    switch (pageKind) {
    case 0:
        m_pEditData->m_bTextExport = 0;
        return m_pEditData->OnSaveDocument(path);
    case 1: return m_pSetting->OnSaveDocument(path);
    case 2: return m_pTuning->OnSaveDocument(path);
    case 3:
        m_pEditData->m_bTextExport = 1;
        return m_pEditData->OnSaveDocument(path);
    case 4: return SaveSpeedWaves(path, numbered);
    case 5: return SaveFFTWaves(path, numbered);
    case 6: return m_pIOCheck->OnSaveDocument(path);
    case 7: return m_pResolverCheck->OnSaveDocument(path);
    default: return FALSE;
    }
}

BOOL CSubDocSet::SaveSpeedWaves(const QString& path, const QStringList* numbered)
{
    // A setting-file path saves the whole document to path. Any other path writes numbered files,
    // only those named when numbered is given, else all of NumberedFilePaths.
    if (IsSettingFile(path))
        return m_pSpeed->OnSaveDocument(path);
    return numbered ? m_pSpeed->SaveNumberedFiles(path, *numbered) : m_pSpeed->SaveNumberedFiles(path);
}

BOOL CSubDocSet::SaveFFTWaves(const QString& path, const QStringList* numbered)
{
    if (IsSettingFile(path))
        return m_pFFT->OnSaveDocument(path);
    // Same choice as SaveSpeedWaves, on the FFT document.
    return numbered ? m_pFFT->SaveNumberedFiles(path, *numbered) : m_pFFT->SaveNumberedFiles(path);
}

// These follow the saves above case by case.
QStringList CSubDocSet::SubDocumentPaths(const QString& path, int kind) const
{
    // Kinds 2 and 3 list numbered files unless path is a setting file; other kinds list nothing.
    switch (kind) {
    case 1:
    case 4:
    case 5: return {path};
    case 2: return IsSettingFile(path) ? QStringList{path} : m_pSpeed->NumberedFilePaths(path);
    case 3: return IsSettingFile(path) ? QStringList{path} : m_pFFT->NumberedFilePaths(path);
    default: return {};
    }
}

QStringList CSubDocSet::TextPathsForPage(const QString& path, int pageKind) const
{
    // Pages 4 and 5 are the waveform kinds 2 and 3; each other known page writes path itself.
    switch (pageKind) {
    case 4: return SubDocumentPaths(path, 2);
    case 5: return SubDocumentPaths(path, 3);
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7: return {path};
    default: return {};
    }
}
