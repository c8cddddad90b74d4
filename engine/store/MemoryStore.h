#pragma once

#include <cstdint>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace lark {

// Key/value state kept only in memory: the store of tests, and the cache inside SqliteStore.
// The entries sit in one array in the order they were added, found through an open-addressing index of
// their keys' hashes: a read is one hash and usually one key comparison, and loading a save of thousands of
// keys allocates a handful of blocks instead of a node per key. Keys are never removed one by one, so the
// index needs no tombstones.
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

    // Room for this many keys without growing: loading a file whose row count is known.
    void reserve(std::size_t keys);
    // The entry for key, added when the key is new, made to hold the given kind with a zero value: the
    // caller writes the value into it (loading a file's rows without a temporary entry per row).
    StoreEntry& put(std::string_view key, ValueKind kind);
    // The entry stored under key, or null. Valid until the next key is added.
    const StoreEntry* find(std::string_view key) const;
    std::size_t size() const { return values_.size(); }
    // Where an entry sits among the entries: it stays there until deleteAll, as no key is removed alone.
    std::size_t position(const StoreEntry& e) const { return static_cast<std::size_t>(&e - values_.data()); }
    const StoreEntry& at(std::size_t position) const { return values_[position]; }

private:
    // The index slot holding key, or the empty slot where it would go.
    std::size_t probe(std::string_view key, std::uint32_t hash) const;
    StoreEntry& add(std::string_view key, std::uint32_t hash, std::size_t at, ValueKind kind);
    void rehash(std::size_t slots);

    std::ostream* log_;
    std::vector<StoreEntry> values_;
    // Per slot: the key's 32-bit hash above, the entry's position + 1 below (0 for an empty slot). A power
    // of two in size, at most half full.
    std::vector<std::uint64_t> index_;
};

}  // namespace lark
