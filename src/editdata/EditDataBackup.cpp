/*
 * Takes a copy of every field of the edit data record and later writes the copy back. The
 * constructor copies the header texts and numbers, each program, segment and reply slot, each
 * parameter text and store flag, the common row, the point rows, and three values of the type
 * manager. RestoreTo writes them back in the same order and then rebuilds the manager's state from
 * the restored values. The lists are indexed by slot, so RestoreTo expects the document to have
 * the same slot counts as when the copy was taken.
 */
#include "editdata/EditDataBackup.h"

#include "editdata/SBookWinDoc.h"

CEditDataBackup::CEditDataBackup(const CSBookWinDoc& doc)
{
    m_model = doc.m_strModel;
    m_driverType = doc.m_strDriverType;
    m_firmware = doc.m_strFirmware;
    m_fileVersion = doc.m_strFileVersion;
    m_serial = doc.m_strSerial;
    m_ifSpec = doc.m_strIfSpec;
    m_maxSpeed = doc.m_nMaxSpeed;
    m_paramCount = doc.m_nParamCount;
    m_clearScope = doc.m_nClearScope;
    m_pointTable = doc.m_bPointTable;
    m_textExport = doc.m_bTextExport;
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        m_programs << doc.m_strProgram[i];
        m_segments << doc.m_strSegmentData[i];
        m_replies << doc.m_strStoreReply[i];
    }
    for (int n = 0; n < CSBookWinDoc::kParamSlots; ++n) {
        m_params << doc.m_strParam[n];
        m_flags.push_back(doc.m_nStoreFlag[n]);
    }
    m_common = doc.m_commonRow;
    // The copy holds as many rows as the document's array; RestoreTo reads back kPointRows of them
    // by index.
    m_rows.assign(std::begin(doc.m_rows), std::end(doc.m_rows));
    // The manager's questions are not const, though they only read.
    auto& mng = const_cast<CRvTypeSBookMng&>(doc.m_typeMng);
    m_connectedType = mng.GetType();
    m_editType = mng.GetEditType();
    m_versionText = mng.GetVersionText();
}

void CEditDataBackup::RestoreTo(CSBookWinDoc& doc) const
{
    doc.m_strModel = m_model;
    doc.m_strDriverType = m_driverType;
    doc.m_strFirmware = m_firmware;
    doc.m_strFileVersion = m_fileVersion;
    doc.m_strSerial = m_serial;
    doc.m_strIfSpec = m_ifSpec;
    doc.m_nMaxSpeed = m_maxSpeed;
    doc.m_nParamCount = m_paramCount;
    doc.m_nClearScope = m_clearScope;
    doc.m_bPointTable = m_pointTable;
    doc.m_bTextExport = m_textExport;
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        doc.m_strProgram[i] = m_programs[i];
        doc.m_strSegmentData[i] = m_segments[i];
        doc.m_strStoreReply[i] = m_replies[i];
    }
    for (int n = 0; n < CSBookWinDoc::kParamSlots; ++n) {
        doc.m_strParam[n] = m_params[n];
        doc.m_nStoreFlag[n] = m_flags[static_cast<size_t>(n)];
    }
    doc.m_commonRow = m_common;
    for (int c = 0; c < CSBookWinDoc::kPointRows; ++c)
        doc.m_rows[c] = m_rows[static_cast<size_t>(c)];
    // The manager's three values are set before RecreatePrmInfo runs. RecountPrograms comes last,
    // after the program slots have been written back.
    doc.m_typeMng.SetType(m_connectedType);
    doc.m_typeMng.SetVersionText(m_versionText);
    doc.m_typeMng.SetEditType(m_editType);
    doc.m_typeMng.RecreatePrmInfo();
    doc.RecountPrograms();
}
