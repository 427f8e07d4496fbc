#pragma once
// Sub-documents without data, for tests of the shell alone or of one
// subsystem without the others: each resets and carries the driver type,
// keeps no container record, and opens or saves no file of its own.
// The program itself has no such documents: a settings document made
// without every subsystem's factory is refused (CSubDocSet).
#include "driver/RvTypeFFTMng.h"
#include "driver/RvTypeMng.h"
#include "driver/RvTypeSBookMng.h"
#include "driver/RvTypeSpeedMng.h"
#include "platform/StringTable.h"
#include "shell/CheckSubDoc.h"
#include "shell/EditDataSubDoc.h"
#include "shell/FFTSubDoc.h"
#include "shell/RvDocManager.h"
#include "shell/SpeedSubDoc.h"
#include "shell/SubDocSet.h"
#include "shell/TuningSubDoc.h"

#include <gtest/gtest.h>

// What every stand-in is: no container record, no file of its own.
template <typename SubDocument>
class CStandIn : public SubDocument {
public:
    BOOL HasContainerRecord() const override { return FALSE; }
    BOOL OnOpenDocument(const QString&) override { return FALSE; }
    BOOL OnSaveDocument(const QString&) override { return FALSE; }
};

class CStandInEditData : public CStandIn<CEditDataSubDoc> {
public:
    // Takes the remembered driver type, as the edit data does.
    BOOL OnNewDocument() override
    {
        if (!CEditDataSubDoc::OnNewDocument())
            return FALSE;
        const CRvDocManager* manager = GetRvDocManager();
        m_strDriverType = manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
        UpdateTypeManager();
        m_typeMng.SyncEditType();
        return TRUE;
    }
    void UpdateTypeManager() override { m_typeMng.SetTypeByName(m_strDriverType); }

    CRvTypeSBookMng m_typeMng;
};

class CStandInSpeedDoc : public CStandIn<CSpeedSubDoc> {
public:
    void RefreshTypeMng() override { m_typeMng.SetTypeByName(m_strDriverType); }
    // No graphs: nothing to save.
    BOOL SaveNumberedFiles(const QString&, const QStringList&) override { return TRUE; }

    CRvTypeSpeedMng m_typeMng;
};

class CStandInFFTDoc : public CStandIn<CFFTSubDoc> {
public:
    void RefreshTypeMng() override { m_typeMng.SetTypeByName(m_strDriverType); }
    BOOL SaveNumberedFiles(const QString&, const QStringList&) override { return FALSE; }

    CRvTypeFFTMng m_typeMng;
};

// The I/O check or the resolver check.
class CStandInCheckDoc : public CStandIn<CCheckSubDoc> {
public:
    void UpdateType() override { m_typeMng.SetTypeByName(m_strDriverType); }

    CRvTypeMng m_typeMng;
};

class CStandInTuningDoc : public CStandIn<CTuningSubDoc> {
public:
    CRvTypeMng& GetTypeMng() override { return m_typeMng; }

    CRvTypeSBookMng m_typeMng;
};

// The factories with a stand-in wherever one is missing.
inline CSubDocSet::Factories WithStandIns(CSubDocSet::Factories f)
{
    if (!f.editData)
        f.editData = [] { return new CStandInEditData; };
    if (!f.speed)
        f.speed = [] { return new CStandInSpeedDoc; };
    if (!f.fft)
        f.fft = [] { return new CStandInFFTDoc; };
    if (!f.ioCheck)
        f.ioCheck = [] { return new CStandInCheckDoc; };
    if (!f.resolverCheck)
        f.resolverCheck = [] { return new CStandInCheckDoc; };
    if (!f.tuning)
        f.tuning = [] { return new CStandInTuningDoc; };
    return f;
}

// Installs the stand-ins for a whole test program: rv_test's
// SUB_DOC_STAND_INS adds tests/main/SubDocStandIns.cpp, which does.
class StandInSubDocsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_saved = CSubDocSet::GetFactories();
        CSubDocSet::SetFactories(WithStandIns(m_saved));
    }
    void TearDown() override { CSubDocSet::SetFactories(m_saved); }

private:
    CSubDocSet::Factories m_saved;
};
