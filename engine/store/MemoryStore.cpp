/*
 * Finds keys through a table of packed slots that point into an array of entries. The setters go
 * through put, which resets an existing entry or has add append one; the getters go through find
 * and fall back to the default when the key is missing or of another kind. Both paths rely on
 * probe, whose loop ends because the table always keeps empty slots, so add grows it before
 * filling a slot.
 */
#include "engine/store/MemoryStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace lark {

namespace {

constexpr std::size_t kMinSlots = 16;

std::uint32_t hashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

// At most half the slots in use keeps probes short.
std::size_t slotsFor(std::size_t keys) {
    // A power of two lets a mask replace the modulo: 8 keys need 16 slots, 9 need 18 and get 32.
    return std::max(kMinSlots, std::bit_ceil(keys * 2));
}

}  // namespace

// Needs a non-empty index_: with no slots the mask would wrap to all ones and the first read would
// be out of bounds.
std::size_t MemoryStore::probe(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = index_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t s = index_[at];
        if (s == 0) return at;
        if (static_cast<std::uint32_t>(s >> 32) == hash && values_[(s & 0xffffffffu) - 1].key == key)
            return at;
    }
}

const StoreEntry* MemoryStore::find(std::string_view key) const {
    // Also covers the state before the first key and after deleteAll, when index_ has no slots to
    // probe.
    if (values_.empty()) return nullptr;
    const std::uint64_t s = index_[probe(key, hashOf(key))];
    return s == 0 ? nullptr : &values_[(s & 0xffffffffu) - 1];
}

void MemoryStore::rehash(std::size_t slots) {
    std::vector<std::uint64_t> old(slots, 0);
    old.swap(index_);
    const std::size_t mask = slots - 1;
    // The slots keep each key's hash: moving them needs no key read again.
    for (const std::uint64_t s : old) {
        if (s == 0) continue;
        // Stored keys are distinct, so the first free slot will do without comparing any.
        std::size_t at = static_cast<std::uint32_t>(s >> 32) & mask;
        while (index_[at] != 0) at = (at + 1) & mask;
        index_[at] = s;
    }
}

void MemoryStore::reserve(std::size_t keys) {
    values_.reserve(keys);
    if (slotsFor(keys) > index_.size()) rehash(slotsFor(keys));
}

StoreEntry& MemoryStore::add(std::string_view key, std::uint32_t hash, std::size_t at, ValueKind kind) {
    if (slotsFor(values_.size() + 1) > index_.size()) {
        rehash(slotsFor(values_.size() + 1));
        // Growth moves the slots, so the one found by the caller no longer applies.
        at = probe(key, hash);
    }
    if (values_.size() == values_.capacity()) {
        // The key is copied before the array moves: it could be a view into it.
        std::string copy(key);
        values_.reserve(std::max<std::size_t>(kMinSlots, values_.size() * 2));
        values_.emplace_back().key = std::move(copy);
    } else {
        values_.emplace_back().key.assign(key);
    }
    StoreEntry& e = values_.back();
    e.kind = kind;
    // Taken after the append, the size is the position + 1: the first entry stores 1, so even a
    // hash of 0 differs from an empty slot.
    index_[at] = (std::uint64_t{hash} << 32) | values_.size();
    return e;
}

StoreEntry& MemoryStore::put(std::string_view key, ValueKind kind) {
    const std::uint32_t hash = hashOf(key);
    // The 0 is only a placeholder: with no slots, add must grow the table and probes again.
    std::size_t at = index_.empty() ? 0 : probe(key, hash);
    if (index_.empty() || index_[at] == 0) return add(key, hash, at, kind);
    StoreEntry& e = values_[(index_[at] & 0xffffffffu) - 1];
    e.kind = kind;
    e.intValue = 0;
    e.floatValue = 0;
    e.textValue.clear();
    return e;
}

int MemoryStore::getInt(const std::string& key, int def) const {
    const StoreEntry* e = find(key);
    return e && e->kind == ValueKind::Int ? e->intValue : def;
}

float MemoryStore::getFloat(const std::string& key, float def) const {
    const StoreEntry* e = find(key);
    return e && e->kind == ValueKind::Float ? e->floatValue : def;
}

std::string MemoryStore::getString(const std::string& key, const std::string& def) const {
    const StoreEntry* e = find(key);
    return e && e->kind == ValueKind::Text ? e->textValue : def;
}

void MemoryStore::setInt(const std::string& key, int value) {
    put(key, ValueKind::Int).intValue = value;
}

void MemoryStore::setFloat(const std::string& key, float value) {
    // Tested before put, which would already have zeroed the old value.
    if (std::isnan(value)) {
        *log_ << "Save store: refused to store NaN under \"" << key << "\"; the key keeps its value.\n";
        return;
    }
    put(key, ValueKind::Float).floatValue = value;
}

void MemoryStore::setString(const std::string& key, const std::string& value) {
    put(key, ValueKind::Text).textValue = value;
}

bool MemoryStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

void MemoryStore::deleteAll() {
    values_.clear();
    index_.clear();
}

std::vector<StoreEntry> MemoryStore::entries() const {
    std::vector<const StoreEntry*> order;
    order.reserve(values_.size());
    // Sorting pointers spares moving whole entries; each is copied once, in its final order.
    for (const StoreEntry& e : values_) order.push_back(&e);
    std::sort(order.begin(), order.end(),
              [](const StoreEntry* a, const StoreEntry* b) { return a->key < b->key; });
    std::vector<StoreEntry> out;
    out.reserve(order.size());
    for (const StoreEntry* e : order) out.push_back(*e);
    return out;
}

}  // namespace lark
