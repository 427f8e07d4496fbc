#pragma once
// The edit data of one driver: up to 1000 NC programs with the equal-segment
// settings that belong to them, parameters 1 to 120 with their store flags,
// the point table, the serial number, the driver type and the model. It is
// sub-document 0 of the settings document; the listing view, the transfers,
// the editors and the comparison read and write its members directly.
//
// Its file is the edit-data record, stand-alone (".rvw") or as section 1 of
// the container (".rva"); a ".txt" path writes the NC program text export.
#include "driver/RvTypeSBookMng.h"
#include "generators/codec/PointTableRow.h"
#include "generators/codec/TableProgramCodec.h"
#include "shell/EditDataSubDoc.h"

#include <QString>

class CArchive;

class CSBookWinDoc : public CEditDataSubDoc {
public:
    static constexpr int kProgramSlots = 1000;
    static constexpr int kParamSlots = 121;
    static constexpr int kPointRows = 64;

    // What the next OnNewDocument resets (m_nClearScope).
    enum ClearScope {
        ScopeAll = 0,
        ScopePrograms = 1,
        ScopeParameters = 2,
        ScopeKeepType = 3,  // programs, parameters and point table, keeping the driver type
        ScopePointTable = 4,
    };

    // Which record form a file path selects.
    enum class FileForm { None, StandAlone, Container, Text };

    CSBookWinDoc();
    ~CSBookWinDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

    void UpdateTypeManager() override;
    void SyncTypeManager();
    int GetMaxParamNo() const { return 120; }
    void ClearParameters(int alsoInterface);
    // NC program text import: TRUE when the edit data was changed. A file
    // that cannot be opened raises CFileException.
    BOOL ImportProgramText(const QString& path);

    // Recounts the programs and the equal-segment records.
    void RecountPrograms();
    // The common row and the 64 rows emptied, each keeping its number.
    void EmptyPointTableRows();

    // The edit data as a container stores it. Two equal records mean the
    // user's data is the same; what files do not keep (the store replies,
    // the firmware, the maximum speed) is no part of it.
    QByteArray ContainerRecord();

    // The form a path selects: its extension, spelt all-lower or all-upper.
    static FileForm FormOfPath(const QString& path);

    QString m_strModel;
    int m_nMaxSpeed = 0;
    // m_strDriverType and m_bTextExport come from the sub-document base.
    QString m_strFirmware;
    QString m_strFileVersion;
    int m_nSegmentDataCount = 0;
    QString m_strSegmentData[kProgramSlots];
    QString m_strSerial;
    QString m_strProgram[kProgramSlots];
    QString m_strStoreReply[kProgramSlots];
    QString m_strParam[kParamSlots];
    int m_nStoreFlag[kParamSlots] = {};
    int m_nParamCount = 0;
    int m_nClearScope = 0;
    int m_nProgramCount = 0;
    CRvTypeSBookMng m_typeMng;
    CTableProgramCodec m_tableCodec;
    int m_bPointTable = 0;
    _STPOINTTBL m_commonRow;
    _STPOINTTBL m_rows[kPointRows];
    QString m_strIfSpec;

private:
    struct Snapshot;

    void ResetScope(int scope);
    void StoreRecord(CArchive& ar, bool container);
    void LoadRecord(CArchive& ar, bool container);
    void StoreText(CArchive& ar);
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot& s);
};
