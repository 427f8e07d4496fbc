#pragma once
// The driver information as text: alarm codes with their meanings, and the
// text file that the driver information dialog saves.
#include "platform/Types.h"
#include <QString>
#include <functional>

struct CRvInfoRecord;

class CRvInfoText {
public:
    // token, ":" and the meaning of the token's two-character alarm code.
    static QString GetAlarmText(const QString& token);
    // The current alarms, one per line (CR LF): each space-ended token, with
    // its meaning for the newer driver types. "N/A" stays as it is.
    static QString BuildAlarmInformation(const QString& alarms, int typeCode);
    // The alarm history, one entry per line (CR LF), each cut to its first two
    // characters and its ending space. "Com Err" stays as it is.
    static QString BuildAlarmHistory(const QString& history);

    // Writes the text file: time, memo and every field, lines ending in CR LF,
    // text in the code page. The memo is asked for once the file is created and
    // its time stamp written. A file that cannot be created raises CFileException
    // before the memo is asked for.
    static void WriteTextFile(const QString& path, const CRvInfoRecord& record,
                              const std::function<QString()>& askMemo, int codePage);
    static void WriteTextFile(const QString& path, const CRvInfoRecord& record, const QString& memo,
                              int codePage);
    // The same, reporting a failure to the user; FALSE then.
    static BOOL SaveTextFile(const QString& path, const CRvInfoRecord& record,
                             const std::function<QString()>& askMemo, int codePage);
    static BOOL SaveTextFile(const QString& path, const CRvInfoRecord& record, const QString& memo,
                             int codePage);
};
