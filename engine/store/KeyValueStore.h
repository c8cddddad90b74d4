#pragma once

#include <string>
#include <vector>

namespace lark {

enum class ValueKind { Int, Float, Text };
// The kind's word in the save file's schema: "int", "float" or "text".
inline const char* valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::Text:
            return "text";
    }
    return "text";
}

struct StoreEntry {
    std::string key;
    ValueKind kind;
    int intValue = 0;
    float floatValue = 0;
    std::string textValue;
};

// Something about the save the player should hear of, reported once per cause until it clears.
struct StoreNotice {
    enum class Cause {
        MovedAside,  // the file could not be used as ours; it was moved aside and the store began anew
        Repaired,    // the file held things not ours beside our table: it was moved aside, its rows kept
        CopyKept,    // rows could not be read or everything was cleared: a copy of the file was kept first
        CannotSave,  // writing fails for now (a full disk, a read-only folder); retried as the game runs
        MemoryOnly,  // no file at all: nothing of this run reaches the disk
        SavingAgain  // saving works again after CannotSave or MemoryOnly
    };
    Cause cause;
    std::string file;  // the file kept aside, or the save file concerned
};

// Persistent key/value state; a key holds one kind, reading it as another kind gives the default.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int getInt(const std::string& key, int def = 0) const = 0;
    virtual float getFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual std::string getString(const std::string& key, const std::string& def = "") const = 0;
    // A write replaces whatever kind the key held before.
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void deleteAll() = 0;
    // End of frame: the writes of this frame go out in one transaction.
    virtual void commit() = 0;
    // Sorted by key (byte order), for the automation mode.
    virtual std::vector<StoreEntry> entries() const = 0;
    // A row that exists but could not be read: it reads as unset, yet it is there.
    virtual bool isUnreadable(const std::string& /*key*/) const { return false; }
    // The next change keeps a copy of the save as it stands first (once per run), and the player hears of it:
    // for a repair of rows that exist but could not be used.
    virtual void keepCopyBeforeChange() {}
    // What happened since the last call, oldest first.
    virtual std::vector<StoreNotice> takeNotices() { return {}; }
};

}  // namespace lark
