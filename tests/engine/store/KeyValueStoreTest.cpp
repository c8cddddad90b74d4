// Behaviour both stores share; the SqliteStore runs also go through a commit, close and reopen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/TempDir.h"

namespace lark {
namespace {

enum class Backend { Memory, Sqlite };

// Runs each test body once per backend. Tests write through store(), call reopen() where the data
// must outlast the store object, then read through store() again.
class KeyValueStoreContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store_ = make(); }

    // Both backends log to log_, and the SQLite one always opens the same folder, so a second call
    // finds what the first store committed.
    std::unique_ptr<KeyValueStore> make() {
        if (GetParam() == Backend::Memory) return std::make_unique<MemoryStore>(log_);
        return SqliteStore::open(dir_.path(), log_);
    }

    // What a later run of the game sees; the memory store has no later run and stays as it is.
    void reopen() {
        if (GetParam() == Backend::Memory) return;
        store_->commit();
        // The old store must be gone before make() runs. A plain assignment would build the new
        // store first and have two open on one file.
        store_.reset();
        store_ = make();
    }

    // Fetch it afresh after reopen(), which destroys the SQLite store an earlier reference pointed
    // to.
    KeyValueStore& store() { return *store_; }

    // The order matters: members are destroyed last to first, so the store closes while its log
    // and its folder still exist.
    test::TempDir dir_;
    std::ostringstream log_;
    std::unique_ptr<KeyValueStore> store_;
};

// One sample entry. The label is both the key and the trace text, and only the field that matches
// kind is used; the others keep their defaults.
struct Value {
    const char* label;
    ValueKind kind;
    int i = 0;
    float f = 0;
    std::string s = {};
};

// Edges of each kind: integer limits, floats from the smallest denormal to infinity, and texts
// that are empty, multibyte, very long or hold a NUL. NaN is left out because it is refused and
// would not equal itself.
const Value kValues[] = {
    {"zero", ValueKind::Int, 0},
    {"intMin", ValueKind::Int, std::numeric_limits<int>::min()},
    {"intMax", ValueKind::Int, std::numeric_limits<int>::max()},
    {"minusOne", ValueKind::Int, -1},
    {"half", ValueKind::Float, 0, 0.5f},
    {"tinyNegative", ValueKind::Float, 0, -1e-30f},
    {"floatMax", ValueKind::Float, 0, std::numeric_limits<float>::max()},
    {"denormal", ValueKind::Float, 0, std::numeric_limits<float>::denorm_min()},
    {"infinity", ValueKind::Float, 0, std::numeric_limits<float>::infinity()},
    {"oneThird", ValueKind::Float, 0, 1.0f / 3.0f},
    {"empty", ValueKind::Text, 0, 0, ""},
    {"vietnamese", ValueKind::Text, 0, 0, "Hãy hoàn thành hướng dẫn"},
    {"tag", ValueKind::Text, 0, 0, "nhamay"},
    {"emoji", ValueKind::Text, 0, 0, "🐔🌽"},
    {"nulInside", ValueKind::Text, 0, 0, std::string("a\0b", 3)},
    {"long", ValueKind::Text, 0, 0, std::string(100000, 'q')},
};

void write(KeyValueStore& store, const Value& v) {
    switch (v.kind) {
        case ValueKind::Int:
            store.setInt(v.label, v.i);
            break;
        case ValueKind::Float:
            store.setFloat(v.label, v.f);
            break;
        case ValueKind::Text:
            store.setString(v.label, v.s);
            break;
    }
}

TEST_P(KeyValueStoreContract, EachKindRoundTripsAndOtherKindsReadTheDefault) {
    for (const Value& v : kValues) write(store(), v);
    reopen();
    for (const Value& v : kValues) {
        SCOPED_TRACE(v.label);
        ASSERT_TRUE(store().hasKey(v.label));
        // None of these three defaults occurs in kValues, so reading one back proves that the
        // default was returned rather than a converted value.
        const int otherInt = 77;
        const float otherFloat = 7.5f;
        const std::string otherText = "default";
        switch (v.kind) {
            case ValueKind::Int:
                EXPECT_EQ(store().getInt(v.label, otherInt), v.i);
                EXPECT_EQ(store().getFloat(v.label, otherFloat), otherFloat);
                EXPECT_EQ(store().getString(v.label, otherText), otherText);
                break;
            case ValueKind::Float:
                // Compared exactly, not within a tolerance: widening a float to SQLite's 8-byte
                // real and narrowing it again loses nothing.
                EXPECT_EQ(store().getFloat(v.label, otherFloat), v.f);
                EXPECT_EQ(store().getInt(v.label, otherInt), otherInt);
                EXPECT_EQ(store().getString(v.label, otherText), otherText);
                break;
            case ValueKind::Text:
                EXPECT_EQ(store().getString(v.label, otherText), v.s);
                EXPECT_EQ(store().getInt(v.label, otherInt), otherInt);
                EXPECT_EQ(store().getFloat(v.label, otherFloat), otherFloat);
                break;
        }
    }
    // Reads with the wrong kind must not have added entries, and each label must appear once.
    EXPECT_EQ(store().entries().size(), std::size(kValues));
}

TEST_P(KeyValueStoreContract, MissingKeyReadsTheDefault) {
    store().setInt("coin", 5);
    reopen();
    EXPECT_FALSE(store().hasKey("gem"));
    EXPECT_EQ(store().getInt("gem"), 0);
    EXPECT_EQ(store().getInt("gem", -3), -3);
    EXPECT_EQ(store().getFloat("volumemusic"), 0.0f);
    EXPECT_EQ(store().getString("pet", "stand"), "stand");
    EXPECT_FALSE(store().hasKey("Coin")) << "keys are case-sensitive";
}

// A key holds one value of one kind. After text replaces the int 4 under "k", getInt gives its
// default -1, not the old 4.
TEST_P(KeyValueStoreContract, LastWriteDecidesTheKind) {
    store().setInt("k", 4);
    store().setString("k", "four");
    store().setFloat("j", 1.5f);
    store().setInt("j", 2);
    reopen();
    EXPECT_EQ(store().getString("k"), "four");
    EXPECT_EQ(store().getInt("k", -1), -1);
    EXPECT_EQ(store().getInt("j"), 2);
    EXPECT_EQ(store().getFloat("j", -1.0f), -1.0f);
}

TEST_P(KeyValueStoreContract, DeleteAllLeavesOnlyLaterWrites) {
    store().setInt("coin", 1000);
    store().setString("tag", "chuong");
    // Puts the two entries in the file first, so deleteAll has to remove stored rows and not just
    // values waiting to be written.
    reopen();
    store().deleteAll();
    EXPECT_FALSE(store().hasKey("coin"));
    store().setInt("level", 1);
    reopen();
    EXPECT_FALSE(store().hasKey("coin"));
    EXPECT_FALSE(store().hasKey("tag"));
    ASSERT_EQ(store().entries().size(), 1u);
    EXPECT_EQ(store().getInt("level"), 1);
}

TEST_P(KeyValueStoreContract, AwkwardKeysAreData) {
    // The keys are std::string so that the NUL survives. A store that cut "a\0b" at the NUL would
    // merge it with "a", and the ninth key would then read 10 instead of 9.
    const std::string keys[] = {
        "odatOdat dat7",        "it's", "say \"hi\"", "a;b", "'; DROP TABLE prefs; --", "%_*?", "", "  ",
        std::string("a\0b", 3), "a",    "Chuồng gà",
    };
    int n = 0;
    for (const std::string& k : keys) store().setInt(k, ++n);
    reopen();
    // Restarts the count so that each key is checked against the number it was given above.
    n = 0;
    for (const std::string& k : keys) EXPECT_EQ(store().getInt(k, -1), ++n) << '[' << k << ']';
    EXPECT_EQ(store().entries().size(), std::size(keys));
}

// Order is by byte, so the capital D (0x44) comes before the small c (0x63), whatever order the
// keys were written in.
TEST_P(KeyValueStoreContract, EntriesAreSortedByKeyWithTheirValues) {
    store().setString("tagLuoi3", "nhamay");
    store().setFloat("volumemusic", 0.25f);
    store().setInt("Diamod", 10);
    store().setInt("coin", 900);
    reopen();
    std::vector<StoreEntry> all = store().entries();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "Diamod");
    EXPECT_EQ(all[0].kind, ValueKind::Int);
    EXPECT_EQ(all[0].intValue, 10);
    EXPECT_EQ(all[1].key, "coin");
    EXPECT_EQ(all[2].key, "tagLuoi3");
    EXPECT_EQ(all[2].kind, ValueKind::Text);
    EXPECT_EQ(all[2].textValue, "nhamay");
    EXPECT_EQ(all[3].key, "volumemusic");
    EXPECT_EQ(all[3].kind, ValueKind::Float);
    EXPECT_EQ(all[3].floatValue, 0.25f);
}

// Enough keys that the cache grows many times over, written, rewritten as another kind, cleared and written
// again: each key is found with its last value, once, and the listing keeps byte order (bytes above 0x7f
// after every ASCII key).
TEST_P(KeyValueStoreContract, ThousandsOfKeysKeepTheirLastValuesAndTheirOrder) {
    const int count = 3000;
    // Odd numbers get a key starting with a non-ASCII letter and even ones an ASCII key: 0 gives
    // "odat0", 1 gives "ô1". Neighbouring writes therefore land far apart in the listing.
    auto key = [](int i) { return (i % 2 ? "ô" : "odat") + std::to_string(i); };
    for (int i = 0; i < count; ++i) store().setInt("gone" + std::to_string(i), i);
    // No commit is asked for between these writes and the clearing, and the new keys follow at
    // once.
    store().deleteAll();
    for (int i = 0; i < count; ++i) {
        store().setInt(key(i), i);
        ASSERT_EQ(store().getInt(key(i), -1), i) << "read back at once: " << key(i);
    }
    for (int i = 0; i < count; i += 3) store().setString(key(i), "nhamay" + std::to_string(i));
    reopen();
    // The second rewrite overlaps the first at multiples of 15. Key 15 starts as int 15, becomes
    // the text "nhamay15" and ends as the float 3.75.
    for (int i = 0; i < count; i += 5) store().setFloat(key(i), static_cast<float>(i) / 4);
    reopen();
    for (int i = 0; i < count; ++i) {
        // Fives are tested before threes because the float was written last; the other way round,
        // key 15 would be expected to be text.
        if (i % 5 == 0)
            ASSERT_EQ(store().getFloat(key(i), -1), static_cast<float>(i) / 4) << key(i);
        else if (i % 3 == 0)
            ASSERT_EQ(store().getString(key(i)), "nhamay" + std::to_string(i)) << key(i);
        else
            ASSERT_EQ(store().getInt(key(i), -1), i) << key(i);
    }
    EXPECT_FALSE(store().hasKey("gone1"));
    std::vector<StoreEntry> all = store().entries();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(count));
    // Strictly less, so a key listed twice fails here as well as one out of order. std::string
    // compares bytes as unsigned, which puts 0xC3 after the ASCII letters.
    for (std::size_t i = 1; i < all.size(); ++i) ASSERT_LT(all[i - 1].key, all[i].key);
    EXPECT_EQ(all.front().key, "odat0");
    // The letter takes two bytes in UTF-8, hence a prefix of length 2.
    EXPECT_EQ(all.back().key.substr(0, 2), "ô");
}

// Covers NaN over an existing value, which must stay 0.75, and NaN under a new key, which must not
// create an entry. The refusal is reported in the log.
TEST_P(KeyValueStoreContract, NotANumberIsRefusedAndTheOldValueKept) {
    store().setFloat("volumesound", 0.75f);
    store().setFloat("volumesound", std::nanf(""));
    store().setFloat("fresh", std::nanf(""));
    store().setInt("after", 1);  // the frame's other writes still land
    reopen();
    EXPECT_EQ(store().getFloat("volumesound"), 0.75f);
    EXPECT_FALSE(store().hasKey("fresh"));
    EXPECT_EQ(store().getInt("after"), 1);
    EXPECT_NE(log_.str().find("NaN"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContract, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& info) {
                             // Becomes the suffix of the test name, so a failure shows which
                             // backend it came from, as in MissingKeyReadsTheDefault/Sqlite.
                             return info.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

}  // namespace
}  // namespace lark
