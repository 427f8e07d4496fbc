#pragma once
#include <QByteArray>
// The settings document: all the work for one driver as eight sub-documents,
// saved and loaded together as one container file (.rva).
#include "platform/Document.h"
#include "shell/SubDocSet.h"
#include <QString>
#include <functional>
#include <vector>

class CView;

class CRvSuiteDoc : public CDocument {
public:
    // The path the user chose for Save As (empty when cancelled) and the
    // files the question before it was about (SaveAsPaths then).
    struct SaveAsChoice {
        QString path;
        QStringList written;
    };
    // What the main window supplies for Save As: the page in front (-1 for
    // none) and the choice of the user.
    struct SaveAsPrompt {
        std::function<int()> activePageKind;
        std::function<SaveAsChoice(CRvSuiteDoc& doc, int pageKind)> askPath;
    };
    static void SetSaveAsPrompt(SaveAsPrompt prompt);

    CRvSuiteDoc();
    ~CRvSuiteDoc() override;

    BOOL OnNewDocument() override;
    // The container: sections 1 to 6 of the sub-documents. A container that
    // cannot be read or written raises CArchiveException (badIndex).
    void Serialize(CArchive& ar) override;

    // The work folder of the document's window, named before the document is
    // read so that what a file brings (waveform graphs, tuning results) lands
    // in this window's folder. Handed to every sub-document.
    void SetWorkFolder(const QString& folder);
    const QString& GetWorkFolder() const { return m_strWorkFolder; }

    // Hands one driver type to the document manager and every sub-document.
    void SetDriverTypeAll(const QString& type);

    void OnFileSave();
    void OnFileSaveAs();
    // Yes to the question before closing: the container under its path, or
    // under a container path the user chooses; FALSE when nothing was saved.
    BOOL DoFileSave() override;
    // Saves under path as Save As does, by the kind of path and the page in
    // front; of the numbered files, those of written only when it is given
    // (the files a question named), else all that SaveAsPaths names now.
    void SaveAsPath(const QString& path, int pageKind, const QStringList* written = nullptr);
    // The files SaveAsPath writes for path: the path itself, the numbered
    // files of the speed or FFT page, or none for a name of no known kind.
    QStringList SaveAsPaths(const QString& path, int pageKind) const;

    CSubDocSet m_subDocs;

    // The views that show this document (a view joins through SetDocument).
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    // Tells every view but the sender that the contents changed.
    void UpdateAllViews(CView* pSender, qintptr lHint = 0);

private:
    // Saves the container under path and makes it the document's path and a
    // recent file; FALSE when it was not written.
    BOOL SaveContainerAs(const QString& path);

    QString m_strWorkFolder;
    std::vector<CView*> m_views;
    // Sections read from a container whose sub-document keeps no record of
    // its own (HasContainerRecord): written back unchanged, so saving never
    // drops them.
    QByteArray m_keptSections[7];
};
