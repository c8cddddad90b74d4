#include "engine/store/MemoryStore.h"

#include <cmath>

namespace lark {

const StoreEntry* MemoryStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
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

StoreEntry& MemoryStore::slot(const std::string& key, ValueKind kind) {
    StoreEntry& e = values_[key];
    e.key = key;
    e.kind = kind;
    e.intValue = 0;
    e.floatValue = 0;
    e.textValue.clear();
    return e;
}

void MemoryStore::setInt(const std::string& key, int value) {
    slot(key, ValueKind::Int).intValue = value;
}

void MemoryStore::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        *log_ << "Save store: refused to store NaN under \"" << key << "\"; the key keeps its value.\n";
        return;
    }
    slot(key, ValueKind::Float).floatValue = value;
}

void MemoryStore::setString(const std::string& key, const std::string& value) {
    slot(key, ValueKind::Text).textValue = value;
}

bool MemoryStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

void MemoryStore::deleteAll() {
    values_.clear();
}

std::vector<StoreEntry> MemoryStore::entries() const {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, entry] : values_) out.push_back(entry);
    return out;
}

}  // namespace lark
