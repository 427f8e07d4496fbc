#pragma once
// The eight sub-documents of one settings document, created in index order and
// deleted in index order:
//   0 edit data (section 1)        4 resolver check (section 5)
//   1 speed waveform (section 2)   5 information page (not stored)
//   2 FFT data (section 3)         6 tuning status page (not stored)
//   3 I/O check (section 4)        7 driver information (section 6)
// The edit data, the waveform, FFT, tuning status and check documents come
// from factories that their subsystems register (the program does so in
// main). A set made while one of them has no factory is a fault of the
// program: the constructor throws std::logic_error naming the place. The
// information page and the driver information are the shell's own classes.
#include "platform/Types.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class CArchive;
class CCheckSubDoc;
class CDocument;
class CEditDataSubDoc;
class CFFTSubDoc;
class CRvInfoDoc;
class CRvSettingDoc;
class CSpeedSubDoc;
class CSubDocument;
class CTuningSubDoc;

class CSubDocSet {
public:
    static constexpr int kCount = 8;

    struct Factories {
        std::function<CEditDataSubDoc*()> editData;
        std::function<CSpeedSubDoc*()> speed;
        std::function<CFFTSubDoc*()> fft;
        std::function<CCheckSubDoc*()> ioCheck;
        std::function<CCheckSubDoc*()> resolverCheck;
        std::function<CRvSettingDoc*()> setting;
        std::function<CTuningSubDoc*()> tuning;
        std::function<CRvInfoDoc*()> info;
    };
    // Installs the factories used by sets created afterwards. An empty
    // factory of the information page or the driver information keeps the
    // shell's class; every other place needs one.
    static void SetFactories(Factories factories);
    static const Factories& GetFactories();

    CSubDocSet();
    ~CSubDocSet();
    CSubDocSet(const CSubDocSet&) = delete;
    CSubDocSet& operator=(const CSubDocSet&) = delete;

    CSubDocument* GetAt(int index) const;
    CEditDataSubDoc* EditData() const { return m_pEditData; }
    CSpeedSubDoc* Speed() const { return m_pSpeed; }
    CFFTSubDoc* FFT() const { return m_pFFT; }
    CCheckSubDoc* IOCheck() const { return m_pIOCheck; }
    CCheckSubDoc* ResolverCheck() const { return m_pResolverCheck; }
    CRvSettingDoc* Setting() const { return m_pSetting; }
    CTuningSubDoc* Tuning() const { return m_pTuning; }
    CRvInfoDoc* Info() const { return m_pInfo; }

    // The sub-document stored as container section id (1 to 6), or null.
    CSubDocument* GetSection(int sectionId) const;
    // TRUE when the sub-document of the section keeps a container record.
    BOOL HasSectionRecord(int sectionId) const;
    void SerializeSection(CArchive* archive, int sectionId);
    BOOL ResetSection(int sectionId);

    BOOL OpenSubDocument(const QString& path, int kind);
    // numbered, when given, are the numbered waveform files to write, as a
    // question named them (SubDocumentPaths when it was asked); else all.
    BOOL SaveSubDocument(const QString& path, int kind, const QStringList* numbered = nullptr);
    BOOL SaveAsTextForPage(const QString& path, int pageKind, const QStringList* numbered = nullptr);
    BOOL SaveSpeedWaves(const QString& path, const QStringList* numbered = nullptr);
    BOOL SaveFFTWaves(const QString& path, const QStringList* numbered = nullptr);
    // The files that SaveSubDocument and SaveAsTextForPage write for path:
    // the path itself, the numbered waveform files beside it, or none.
    QStringList SubDocumentPaths(const QString& path, int kind) const;
    QStringList TextPathsForPage(const QString& path, int pageKind) const;

private:
    CEditDataSubDoc* m_pEditData = nullptr;
    CSpeedSubDoc* m_pSpeed = nullptr;
    CFFTSubDoc* m_pFFT = nullptr;
    CCheckSubDoc* m_pIOCheck = nullptr;
    CCheckSubDoc* m_pResolverCheck = nullptr;
    CRvSettingDoc* m_pSetting = nullptr;
    CTuningSubDoc* m_pTuning = nullptr;
    CRvInfoDoc* m_pInfo = nullptr;
};
