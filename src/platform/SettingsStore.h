#pragma once
// The program's own typed key/value store (what the registry holds on the
// original platform). Two roots:
// - CurrentUser: ConfigFolder() + "/RvSuite.conf", readable and writable;
// - LocalMachine: a read-only system file, $RVSUITE_SYSTEM_CONF when set,
//   else "/etc/xdg/ZEL ROTIVEN Tools/RvSuite.conf".
// Keys are paths of names separated by backslashes ("SOFTWARE\ZEL ROTIVEN
// Tools\RvSuite"); keys and value names compare case-insensitively and keep
// their spelling. Each value keeps its type and its raw bytes, so a value of an
// unexpected type or size is stored and reported as it is: a REG_DWORD is 4
// little-endian bytes, a REG_SZ is UTF-16LE text with its terminating null.
//
// File format (UTF-8 text, written atomically, read again on every call):
//   RvSuite settings store 1                      <- first line
//   ; a comment                                   <- ignored
//   [SOFTWARE\ZEL ROTIVEN Tools\RvSuite]          <- a key (its parents are listed too)
//   "PortNum"=hex(4):03,00,00,00                  <- a value: name, type, bytes
//   "Stab1Weight"=hex(1):31,00,2e,00,35,00,00,00
// The name is in double quotes with \\ and \" escaped; the type is the
// registry's type number in hexadecimal; the bytes are two-digit hexadecimal
// numbers separated by commas (none for an empty value). Lines that do not
// fit are ignored.
#include "platform/Types.h"
#include <QString>

// Value types, numbered as the registry numbers them.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

class SettingsStore {
public:
    enum class Root { CurrentUser, LocalMachine };

    // An opened key.
    struct Key {
        Root root = Root::CurrentUser;
        QString path;
        bool writable = false;
    };

    static QString FilePath(Root root);

    // Opens an existing key for reading; false when it does not exist.
    static bool OpenKey(Root root, const QString& subKey, Key& key);
    // Opens a key for writing, creating it and its parents when needed.
    // LocalMachine is read-only: always false.
    static bool CreateKey(Root root, const QString& subKey, Key& key);
    // Type and stored size in bytes of a value; false when absent.
    static bool QueryValue(const Key& key, const QString& name, DWORD* type, DWORD* size);
    // Copies the stored bytes into buffer; false when absent or when the
    // stored size exceeds size (nothing is copied then).
    static bool ReadValue(const Key& key, const QString& name, void* buffer, DWORD size);
    // Stores a value with the given type and bytes; the key must come from
    // CreateKey. False when the file cannot be written.
    static bool SetValue(const Key& key, const QString& name, DWORD type, const void* data,
                         DWORD size);
};
