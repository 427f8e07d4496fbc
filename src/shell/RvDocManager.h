#pragma once
// The document manager's state that new documents read: the remembered driver
// type and whether the work is offline. Its New dialog lives with the main window.
#include "driver/RvTypeMng.h"
#include "platform/Types.h"
#include <QString>

class CRvSuiteDoc;

class CRvDocManager {
public:
    CRvDocManager();
    virtual ~CRvDocManager();

    // TRUE when the remembered type is the P type or one of the offline choices.
    int IsKnownDriverType() const;

    const QString& GetDriverTypeText() const { return m_strDriverType; }
    void SetDriverTypeText(const QString& text) { m_strDriverType = text; }
    // 1 offline, 0 online (the last identification succeeded); the link sets
    // it too, so it lives in the one offline mark of the program.
    int GetOfflineFlag() const;
    void SetOfflineFlag(int offline);

    // Identifies the driver on the online road; follows the remembered type.
    CRvTypeMng& GetTypeMng() { return m_typeMng; }

    // The New command: the New dialog, the link when online, then a new
    // document (RvDocManagerNew.cpp, with the main window).
    void OnFileNew();
    // A new document; with a path (not empty), its sub-document of that
    // file's kind opens it.
    CRvSuiteDoc* OpenDocumentWithKind(const QString& path, BOOL addToRecentFiles);

private:
    CRvTypeMng m_typeMng;
    QString m_strDriverType;
};

// The program's document manager (created on first use).
CRvDocManager* GetRvDocManager();
