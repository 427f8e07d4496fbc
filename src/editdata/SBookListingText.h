#pragma once
// The listing of the edit data: header, NC programs, equal-segment programs
// with their settings, table programs, parameters, I/O assignment and point
// table, as one text with CR LF line ends and tab-aligned columns. It is made
// in chunks (one per program and per section) so that the view can hand a
// long listing to its control piece by piece.
#include <QString>
#include <functional>

class CSBookWinDoc;
struct _STPOINTTBL;

class CSBookListingText {
public:
    // codePage: the UI code page, in whose bytes the point-table columns are measured.
    CSBookListingText(CSBookWinDoc& doc, int codePage);

    // Hands every chunk of the listing, in order, to append.
    void Build(const std::function<void(const QString&)>& append);
    // The whole listing.
    QString Text();

    // One line of the point-table section.
    QString AppendPointTableText(const _STPOINTTBL& row) const;

    // The block lines of a program body: each block (ended by ";") on its own
    // line, padded with tabs by its length and followed by the empty check cell.
    static QString BlockLines(const QString& body);

private:
    QString Header();
    QString ProgramChunk(int i) const;
    QString SegmentChunk(int i) const;
    QString ParameterChunk();
    QString IoChunk();
    QString PointTableChunk() const;
    // The width of a text in bytes of the code page.
    int Width(const QString& text) const;

    CSBookWinDoc& m_doc;
    int m_nCodePage;
};
