#pragma once

#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace lark {

// Key/value state kept only in memory: the store of tests, and the cache inside SqliteStore.
class MemoryStore : public KeyValueStore {
public:
    explicit MemoryStore(std::ostream& log = std::cerr) : log_(&log) {}

    int getInt(const std::string& key, int def = 0) const override;
    float getFloat(const std::string& key, float def = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& def = "") const override;
    void setInt(const std::string& key, int value) override;
    // A NaN is refused with a message: no store can keep it, and it would poison every sum it meets.
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteAll() override;
    void commit() override {}
    std::vector<StoreEntry> entries() const override;

    // Adds an entry known to be new and to sort after every key held: loading a file's sorted rows.
    void appendLoaded(StoreEntry&& e) { values_.emplace_hint(values_.end(), e.key, std::move(e)); }
    // The entry stored under key, or null.
    const StoreEntry* find(const std::string& key) const;
    std::size_t size() const { return values_.size(); }

private:
    StoreEntry& slot(const std::string& key, ValueKind kind);

    std::ostream* log_;
    std::map<std::string, StoreEntry, std::less<>> values_;
};

}  // namespace lark
