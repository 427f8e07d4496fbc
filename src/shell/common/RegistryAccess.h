#pragma once
// The program's own settings (UI code page, last COM port, AI gain tuning
// settings), addressed by a small key id. A fixed table turns the id into the
// root, key, value name and type. Results: 0 success, 1 failure; nothing is
// ever shown to the user here.
#include "platform/SettingsStore.h"
#include <QString>

class CRegistryAccess {
public:
    struct Row {
        int id;
        SettingsStore::Root root;
        QString subKey;
        QString valueName;
        DWORD type;
    };

    static constexpr int RowCount = 52;
    // Largest value a read accepts: a 4-byte number, or 254 bytes of text so
    // that a 256-byte buffer the caller zero-filled stays terminated.
    static constexpr DWORD MaxDwordSize = 4;
    static constexpr DWORD MaxTextSize = 254;

    CRegistryAccess() = default;
    virtual ~CRegistryAccess() = default;

    // 0 and the row index when the table holds id, else 1.
    int FindKey(int id, int& row);
    // Reads the value into buffer: a 4-byte integer for number rows, a
    // zero-filled 256-byte UTF-16 text buffer for text rows.
    int Read(int id, void* buffer);
    // Writes size bytes: 4 for numbers; for text the UTF-16 bytes including
    // the terminating null.
    int Write(int id, const void* data, unsigned size);

    static const Row& GetRow(int row);
};
