/*
 * Checks the rules twice over: the real content must break none, and each damaged copy must be
 * reported by the rule it was damaged to break. Every row of kRules supplies an edit and a piece
 * of the expected message; IsCaught applies the edit to a fresh ContentCopy, loads that directory
 * and searches the output of contentViolations. The damage has to be mild enough for loadContent
 * to accept, because the rules run on loaded records. The last test calls keyCollisions directly,
 * for keys that coincide once their numbers are joined.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentCopy.h"
#include "ContentIntegrity.h"
#include "game/content/ContentLoader.h"

namespace lm::testing {
namespace {

using nlohmann::json;

// Puts each message on its own line, so a failed expectation shows the whole list; an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Loading is asserted first because the content is dereferenced on the next line, and a failed
// load has to stop the test with its own error.
TEST(ContentIntegrity, TheRealContentKeepsEveryRule) {
    ContentLoadResult r = loadContent(defaultContentDir());
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<std::string> broken = contentViolations(*r.content);
    EXPECT_TRUE(broken.empty()) << joined(broken);
}

// One row of the damage table. The text in what also becomes the test's name through testName, so
// two rows must not reduce to the same name.
struct BrokenRule {
    const char* what;
    std::function<void(ContentCopy&)> damage;
    std::string violation;  // part of the message the rule gives
};

// GoogleTest finds this overload by argument type and uses it to print the parameter; without it a
// failing row would be shown as raw bytes.
void PrintTo(const BrokenRule& c, std::ostream* os) {
    *os << c.what;
}

class ContentIntegrityDamage : public ::testing::TestWithParam<BrokenRule> {};

// A copy the loader refuses would say nothing about the rules, so the load is asserted before they
// run. One matching message is enough: an edit may break further rules, and those extra messages
// are let through and printed only on failure.
TEST_P(ContentIntegrityDamage, IsCaught) {
    const BrokenRule& c = GetParam();
    ContentCopy copy;
    c.damage(copy);
    ContentLoadResult r = loadContent(copy.dir());
    ASSERT_TRUE(r.ok()) << "the broken copy should still load: " << r.error;
    std::vector<std::string> broken = contentViolations(*r.content);
    bool found = false;
    for (const auto& b : broken) found = found || b.find(c.violation) != std::string::npos;
    EXPECT_TRUE(found) << c.what << "; got:\n" << joined(broken);
}

// Exchanges two shop records and renumbers them, since the swap alone would carry the old index
// values along. The position matters because it goes into stored keys: moving the sewing factory
// from 5 to 2 makes its key "thomay2", which a video flag already uses.
void swapShopEntries(json& shop, const char* array, int a, int b) {
    std::swap(shop[array][a], shop[array][b]);
    shop[array][a]["index"] = a;
    shop[array][b]["index"] = b;
}

// Edits address records by their position in the real files, and the expected messages quote the
// same positions and names. Reordering or renaming content therefore means updating the rows that
// point at it.
const BrokenRule kRules[] = {
    {"the first order could ask for corn, which the first-run stock lacks",
     [](ContentCopy& c) { c.edit("catalogue.json", [](json& d) { d["items"][1]["levelUnlock"] = 1; }); },
     "catalogue.json: item 1 \"Corn\": the first order may ask for it at level 1"},
    {"the sewing factory at shop index 2 shares its unlock key with the video flag thomay2",
     [](ContentCopy& c) { c.edit("shop.json", [](json& d) { swapShopEntries(d, "objNha", 2, 5); }); },
     "stored key \"thomay2\""},
    {"the bakery at shop index 5 has an unlock key that differs from the video flag Lonuong5 only in case",
     [](ContentCopy& c) { c.edit("shop.json", [](json& d) { swapShopEntries(d, "objNha", 5, 10); }); },
     "\"lonuong5\" (unlock level of the next lonuong shop index 5) and \"Lonuong5\""},
    {"the well's cell can hold a well: its timer key is the well's unlock key",
     [](ContentCopy& c) {
         // Dropping the reserved mark and giving a position turns the cell into one that can hold
         // a building. A well there would use its name and cell number as a key, "gieng" and 16,
         // hence "gieng16".
         c.edit("farm.json", [](json& d) {
             d["grid"][16].erase("reserved");
             d["grid"][16]["pos"] = {10.6, -1.2};
         });
     },
     "stored key \"gieng16\""},
    {"cell 0 can hold objects",
     [](ContentCopy& c) {
         // The same edit as for cell 16, but on cell 0 it breaks another rule: this cell has to
         // stay under a fixed building.
         c.edit("farm.json", [](json& d) {
             d["grid"][0].erase("reserved");
             d["grid"][0]["pos"] = {10.6, -1.2};
         });
     },
     "farm.json: grid cell 0: must lie under a fixed building"},
    {"eleven pieces of debris in one area",
     [](ContentCopy& c) {
         // Repeats the first piece until there are eleven, the smallest number over the limit of
         // ten. Copies are valid records, so the loader has no objection.
         c.edit("farm.json", [](json& d) {
             auto& debris = d["mapAreas"][1]["debris"];
             while (debris.size() < 11) debris.push_back(debris[0]);
         });
     },
     "farm.json: map area 1: more than ten debris pieces"},
    {"a debris name no tool matches",
     [](ContentCopy& c) {
         c.edit("farm.json", [](json& d) { d["mapAreas"][2]["debris"][3]["name"] = "co3-1"; });
     },
     "farm.json: map area 2 debris 3 \"co3-1\": the name must begin"},
    {"chicken feed made from corn, which a tutorial player does not hold",
     [](ContentCopy& c) {
         // The recipe is looked up by its product, 19, so its place in the list does not matter.
         // Its first material becomes item 1, of which a tutorial player holds 0.
         c.edit("recipes.json", [](json& d) {
             for (auto& r : d["factories"][0]["recipes"])
                 if (r["idsp"] == 19) r["itemNedd"][0]["idVatphams"] = 1;
         });
     },
     "a tutorial player holds 0 of item 1 \"Corn\""},
    {"chicken feed opening only at level 4",
     [](ContentCopy& c) {
         // Level 4 is one above the level 3 at which the tutorial needs the feed, so the smallest
         // possible delay must already be caught.
         c.edit("recipes.json", [](json& d) {
             for (auto& r : d["factories"][0]["recipes"])
                 if (r["idsp"] == 19) r["levelUnlock"] = 4;
         });
     },
     "the tutorial makes it at level 3"},
    {"a feed mill too dear for a tutorial player",
     [](ContentCopy& c) { c.edit("shop.json", [](json& d) { d["objNha"][3]["coint"] = 5000; }); },
     "shop.json: objNha 3 \"maythucan\": a tutorial player has"},
    {"a chicken pen locked until level 4",
     [](ContentCopy& c) { c.edit("shop.json", [](json& d) { d["objNha"][1]["levelUnlock"] = 4; }); },
     "shop.json: objNha 1 \"1.chuongga\": the tutorial buys it at level 3 but it unlocks at 4"},
    {"the first locked plot opening at level 3",
     [](ContentCopy& c) {
         c.edit("farm.json", [](json& d) { d["lockedPlots"]["Odat dat"][0]["levelUnlock"] = 3; });
     },
     "the first locked plot must open at level 2"},
    {"a pen name outside the feed table",
     [](ContentCopy& c) {
         // The pen is renamed in both files because the loader refuses a shop pen that pens.json
         // does not know. With matching names the copy loads, and the missing feed name is left
         // for the integrity rule to find.
         c.edit("shop.json", [](json& d) { d["objNha"][4]["obj"] = "4.chuonbo"; });
         c.edit("pens.json", [](json& d) { d["pens"][2]["obj"] = "4.chuonbo"; });
     },
     "no pen whose name begins \"4.chuongbo\""},
    {"pizza asked for before cheese can be made",
     [](ContentCopy& c) { c.edit("catalogue.json", [](json& d) { d["items"][44]["levelUnlock"] = 9; }); },
     "item 44 \"Pizza\": orders may ask for it from level 9 but it can be made only from level 18"},
    {"a recipe that makes wheat, which a factory queue cannot hold",
     [](ContentCopy& c) {
         // Item 0 is wheat and lies just below the permitted range of 1 to 76, so this tests the
         // lower edge.
         c.edit("recipes.json", [](json& d) { d["factories"][1]["recipes"][0]["idsp"] = 0; });
     },
     "a factory makes items 1 to 76"},
    {"two bakery recipes on one video slot",
     [](ContentCopy& c) {
         c.edit("recipes.json", [](json& d) { d["factories"][2]["recipes"][2]["videoSlot"] = 0; });
     },
     "factory \"lonuong\" recipe 2 (item 41 \"Cookie\"): another recipe has this video slot"},
    {"a video slot beyond the sewing panel's three",
     [](ContentCopy& c) {
         // Slots count from 0, so a panel with three has 0, 1 and 2, and 3 is the first one
         // outside.
         c.edit("recipes.json", [](json& d) { d["factories"][5]["recipes"][4]["videoSlot"] = 3; });
     },
     "\"NhamayThomay\" has 3 slots"},
    {"a video slot on the recipe that is open when the factory unlocks",
     [](ContentCopy& c) {
         c.edit("recipes.json", [](json& d) { d["factories"][1]["recipes"][0]["videoSlot"] = 6; });
     },
     "a recipe open when its factory unlocks needs no video slot"},
    {"two factory kinds on one unlock panel",
     [](ContentCopy& c) {
         c.edit("recipes.json", [](json& d) { d["factories"][4]["unlockPanel"] = "Nhamaypanel"; });
     },
     "two kinds share the unlock panel \"Nhamaypanel\""},
    {"an unlock panel the game does not have",
     [](ContentCopy& c) {
         c.edit("recipes.json", [](json& d) { d["factories"][6]["unlockPanel"] = "NhamayNuong"; });
     },
     "factory \"nuongthit\": no unlock panel \"NhamayNuong\""},
    {"a good sold for less than its materials",
     [](ContentCopy& c) { c.edit("catalogue.json", [](json& d) { d["items"][39]["giaban"] = 20; }); },
     "item 39 \"Bread\")"},
    {"a tool whose shop check and price differ",
     [](ContentCopy& c) { c.edit("catalogue.json", [](json& d) { d["items"][79]["kcpt"] = 3; }); },
     "catalogue.json: item 79 \"Dynamite\": a special item's diamond price"},
    {"a fixed label translated differently",
     [](ContentCopy& c) {
         // The replacement is a non-empty translation, which the loader accepts; what is wrong is
         // that it differs from the fixed wording.
         c.edit("labels.json", [](json& d) {
             for (auto& l : d["labels"])
                 if (l["en"] == "Road 1") l["vi"] = "Đường 1";
         });
     },
     "labels.json: label \"Road 1\": its Vietnamese is fixed as \"Gạch nền 1\""},
    {"a label missing",
     [](ContentCopy& c) {
         // The size is read again on each pass, so the loop's bound shrinks with the list after
         // the erase.
         c.edit("labels.json", [](json& d) {
             auto& labels = d["labels"];
             for (std::size_t i = 0; i < labels.size(); ++i)
                 if (labels[i]["en"] == "Fence 5") labels.erase(i);
         });
     },
     "the label \"Fence 5\" has no translation"},
    {"the level-up dialog forgetting the well",
     [](ContentCopy& c) {
         c.edit("levels.json", [](json& d) {
             auto& icons = d["levels"][9]["icons"];
             for (std::size_t i = 0; i < icons.size(); ++i)
                 if (icons[i] == "building.well") icons.erase(i);
         });
     },
     "levels.json: level 9: does not show \"building.well\""},
    {"a seed bar out of order",
     [](ContentCopy& c) {
         // The bar still holds the same six items after the swap. The message must come all the
         // same, so the rule has to compare order and not just membership.
         c.edit("farm.json", [](json& d) { std::swap(d["seedBars"][1][0], d["seedBars"][1][1]); });
     },
     "farm.json: seed bar 1: must hold items 7 to 12"},
    {"a daily slot of the wrong kind",
     [](ContentCopy& c) { c.edit("daily.json", [](json& d) { d["rewardDay"][6]["kind"] = "gem"; }); },
     "daily.json: slot 6: the slot's kind is \"diamod\""},
};

// GoogleTest needs unique test names made of letters, digits and underscores, so the sentence in
// what passes through testName first.
INSTANTIATE_TEST_SUITE_P(BrokenCopies, ContentIntegrityDamage, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return testName(info.param.what); });

// The key families join numbers without a separator; the check must see a repeat that arises that way.
TEST(ContentIntegrity, SeesKeysRepeatedByJoiningNumbers) {
    ContentCopy copy;
    copy.edit("farm.json", [](json& d) {
        auto& areas = d["mapAreas"];
        // Grows the list until an area 11 exists. Size is read before the push and so equals the
        // position the copy will take: with 5 areas present, the new one gets idmap 5.
        while (areas.size() < 12) {
            json a = areas[0];
            a["idmap"] = static_cast<int>(areas.size());
            areas.push_back(a);
        }
        // Thirteen pieces are needed for a piece numbered 12. The other half of the clash is piece
        // 2 of area 11, which exists if area 0, its source, has at least three pieces.
        auto& debris = areas[1]["debris"];
        while (debris.size() < 13) debris.push_back(debris[0]);
    });
    ContentLoadResult r = loadContent(copy.dir());
    ASSERT_TRUE(r.ok()) << r.error;
    // Asks for the collisions alone, because thirteen pieces also break the limit of ten and
    // contentViolations would mix that message in.
    std::vector<std::string> keys = keyCollisions(*r.content);
    // Area 1 piece 12 and area 11 piece 2 are both "xoarac112".
    bool found = false;
    for (const auto& k : keys) found = found || k.find("\"xoarac112\"") != std::string::npos;
    EXPECT_TRUE(found) << joined(keys);
}

}  // namespace
}  // namespace lm::testing
