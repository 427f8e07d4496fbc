#pragma once
// The programs page of the comparison result: number, the kind of the
// driver's and of the edit data's program, and the copy box; below the grid
// the two programs of the current row, one block a line.
#include "editdata/DiffResultTab.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

class CDiffResultTabProgram : public DiffResultTab {
    Q_OBJECT
public:
    // Program kinds; NoProgram shows an empty cell.
    enum Kind { NoProgram = -1, NcProgram = 0, EqualSegmentProgram = 1, TableProgram = 2 };

    explicit CDiffResultTabProgram(QWidget* parent = nullptr);

    int BuildGrid() override;
    void Fill(const QString* editPrograms, const QString* editSegments, const QString* driverPrograms,
              const QString* driverSegments, const int* marks, int mismatchOnly);
    // Shows the two programs of the current row below the grid.
    void ShowSelectedProgram();

    static int ProgramKind(const QString& programText, const QString& segmentData);
    static QString KindText(int kind);
    // A program as the edits below the grid show it.
    static QString BlockLines(const QString& programText);

    QString m_strDriverKind;
    QString m_strDriverText;
    QString m_strEditKind;
    QString m_strEditText;

private:
    const QString* m_pEditPrograms = nullptr;
    const QString* m_pDriverPrograms = nullptr;
    QLineEdit* m_driverKind;
    QPlainTextEdit* m_driverText;
    QLineEdit* m_editKind;
    QPlainTextEdit* m_editText;
};
