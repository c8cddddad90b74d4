/*
 * Pins down what loadContent returns for sound files and how it refuses damaged ones. The first
 * test samples the records built from the real content, including links the loader fills in
 * between files. The kBroken rows each damage a fresh ContentCopy and list the parts the error
 * must contain. The last test works by brute force, putting values of other JSON types into one
 * field at a time and restoring each file before it goes on to the next.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentCopy.h"
#include "game/content/ContentLoader.h"

namespace lm::testing {
namespace {

using nlohmann::json;

// Samples one or two records of several kinds instead of comparing everything, so ordinary changes
// to prices or times leave it alone; changes to the sampled names and counts do not.
TEST(ContentLoader, LoadsTheRealContentIntoRecords) {
    ContentLoadResult r = loadContent(defaultContentDir());
    ASSERT_TRUE(r.ok()) << r.error;
    const GameContent& c = *r.content;
    // Asserted, not just expected, because the lines below index into the list. With 83 records
    // the valid ids run from 0 to 82.
    ASSERT_EQ(c.DataNongSan.size(), 83u);
    EXPECT_EQ(c.DataNongSan[0].nameE, "Wheat");
    EXPECT_EQ(c.DataNongSan[0].caytrong.getSpGd4(), "crop.wheat.ripe");
    // Item 26 has no growth stages, and its record must say so through empty() instead of holding
    // seven blank pictures.
    EXPECT_TRUE(c.DataNongSan[26].caytrong.empty());
    // 82 is the last valid id, the upper edge; the table below shows that 83 is refused.
    EXPECT_EQ(c.ids.idSpeedTime, 82);
    // Recipes always carry three material slots; unused ones have quantity 0.
    const FactoryKind* mill = c.factory("maythucan");
    // The lookup returns a pointer that can be null, so the test has to stop here before the
    // recipes are read through it.
    ASSERT_NE(mill, nullptr);
    for (const auto& recipe : mill->recipes) EXPECT_EQ(recipe.itemNedd.size(), 3u);
    // Animals are expanded with their numbers and take their pictures from the catalogue.
    const PenKind* hens = c.pen("1.chuongga");
    ASSERT_NE(hens, nullptr);
    ASSERT_FALSE(hens->convat.empty());
    // Animals are numbered from 0 in list order, so the last of three would carry 2.
    EXPECT_EQ(hens->convat.back().idConvat, static_cast<int>(hens->convat.size()) - 1);
    // The product picture is not the pen's own data: it has to equal iconMake of the catalogue
    // item that idSP names.
    EXPECT_EQ(hens->convat[0].sanpham, c.DataNongSan[hens->convat[0].idSP].iconMake);
    // The two lists run in parallel, entry i of one belonging to entry i of the other. Equal sizes
    // are checked first, then one pair by name.
    EXPECT_EQ(c.objNha.size(), c.nhaEntries.size());
    EXPECT_EQ(c.objNha[3].obj.name, c.nhaEntries[3].obj);
    EXPECT_EQ(c.translate("Day 1"), "Ngày 1");
    // Lookup is case-sensitive, and a text without a translation comes back unchanged, so "day 1"
    // stays as it is.
    EXPECT_EQ(c.translate("day 1"), "day 1");
    EXPECT_TRUE(c.hasPicture(c.DataNongSan[40].hinhanh));
}

// One row of the refusal table. All parts in messageHas must occur in the one error string, in any
// order, so a message with the right fault but the wrong record still fails.
struct BrokenCopy {
    const char* what;
    std::function<void(ContentCopy&)> damage;
    std::vector<std::string> messageHas;  // the message names the file, the record and the fault
};

void PrintTo(const BrokenCopy& c, std::ostream* os) {
    *os << c.what;
}

class ContentLoaderDamage : public ::testing::TestWithParam<BrokenCopy> {};

// The load must fail and must explain itself. The assertion stops the row if the copy was
// accepted, since there would be no error text worth searching.
TEST_P(ContentLoaderDamage, StopsWithAMessageNamingFileAndRecord) {
    const BrokenCopy& c = GetParam();
    ContentCopy copy;
    c.damage(copy);
    ContentLoadResult r = loadContent(copy.dir());
    ASSERT_FALSE(r.ok()) << c.what;
    for (const auto& part : c.messageHas) EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
}

// The rows cover damage the loader itself has to stop: unreadable files, wrong types, numbers out
// of range, names that lead nowhere and lists of the wrong length. Positions in the edits and in
// the expected messages refer to the real files and must be kept in step with them.
const BrokenCopy kBroken[] = {
    {"a missing file",
     [](ContentCopy& c) { c.remove("recipes.json"); },
     {"recipes.json: cannot open the file"}},
    {"a truncated file",
     [](ContentCopy& c) { c.write("catalogue.json", c.read("catalogue.json").substr(0, 700)); },
     {"catalogue.json: malformed JSON", "line"}},
    {"a file that is no object",
     [](ContentCopy& c) { c.write("daily.json", "[1, 2, 3]"); },
     {"daily.json: the file must hold one JSON object"}},
    {"a recipe naming a missing item",
     [](ContentCopy& c) {
         // The message has to give the whole path to the fault: the factory by name, the recipe by
         // position and product, and the missing id.
         c.edit("recipes.json",
                [](json& d) { d["factories"][2]["recipes"][1]["itemNedd"][0]["idVatphams"] = 999; });
     },
     {"recipes.json: factory \"lonuong\" recipe 1 (item 40)", "names item 999, which does not exist"}},
    {"a recipe whose product is missing",
     [](ContentCopy& c) {
         // A negative id must be refused just like one that is too large, before it can be used as
         // an index into the catalogue.
         c.edit("recipes.json", [](json& d) { d["factories"][0]["recipes"][0]["idsp"] = -3; });
     },
     {"recipes.json: factory \"maythucan\" recipe 0 (item -3)", "field \"idsp\" names item -3"}},
    {"a missing picture",
     [](ContentCopy& c) {
         c.edit("catalogue.json", [](json& d) { d["items"][12]["iconMake"] = "onion.gone"; });
     },
     {"catalogue.json: item 12 \"Onion\"", "field \"iconMake\" names picture \"onion.gone\""}},
    {"a stage picture missing",
     [](ContentCopy& c) {
         // Entry 6 is the last of the seven stages, so a check that ended one short would miss it.
         c.edit("catalogue.json", [](json& d) { d["items"][15]["caytrong"][6] = "nope"; });
     },
     {"catalogue.json: item 15 \"Lemon\"", "\"caytrong\" entry 6 names picture \"nope\""}},
    {"a debris picture missing",
     [](ContentCopy& c) {
         c.edit("farm.json", [](json& d) { d["mapAreas"][3]["debris"][2]["picture"] = "rac.x"; });
     },
     {"farm.json: map area 3 debris 2", "names picture \"rac.x\""}},
    {"a time that is not a whole number",
     [](ContentCopy& c) { c.edit("catalogue.json", [](json& d) { d["items"][39]["timept"] = 12.5; }); },
     {"catalogue.json: item 39 \"Bread\": field \"timept\" must be a whole number"}},
    {"a price given as text",
     [](ContentCopy& c) { c.edit("shop.json", [](json& d) { d["objNha"][10]["coint"] = "1200"; }); },
     {"shop.json: objNha 10 \"lonuong\": field \"coint\" must be a whole number"}},
    {"a negative price",
     [](ContentCopy& c) { c.edit("shop.json", [](json& d) { d["objPes"][1]["gem"] = -5; }); },
     {"shop.json: objPes 1 \"petsPoodle\": field \"gem\" must be at least 0"}},
    {"a number too large for the store",
     [](ContentCopy& c) {
         // 4294967296 is 2 to the power 32 and becomes 0 when cut to 32 bits. The range therefore
         // has to be checked on the wide value; after narrowing, the price would look like a valid
         // 0.
         c.edit("catalogue.json", [](json& d) { d["items"][2]["giaban"] = 4294967296LL; });
     },
     {"catalogue.json: item 2 \"Carrot\": field \"giaban\""}},
    {"a record out of place",
     [](ContentCopy& c) { c.edit("catalogue.json", [](json& d) { d["items"][5]["id"] = 6; }); },
     {"catalogue.json: item 5 \"Tomato\": field \"id\" is 6 but the record stands at 5"}},
    {"a field missing",
     [](ContentCopy& c) { c.edit("achievements.json", [](json& d) { d["achievements"][4].erase("exp"); }); },
     {"achievements.json: achievement 4 \"Carrot patch\": field \"exp\" is missing"}},
    {"three stage pictures instead of seven",
     [](ContentCopy& c) {
         // Three names the content already uses, so it is the length of the list that is at fault
         // and not a missing picture.
         c.edit("catalogue.json", [](json& d) {
             d["items"][1]["caytrong"] = {"stage.seeds", "stage.sprout", "corn"};
         });
     },
     {"catalogue.json: item 1 \"Corn\": field \"caytrong\" must list seven stage pictures"}},
    {"a pen's product missing",
     [](ContentCopy& c) { c.edit("pens.json", [](json& d) { d["pens"][0]["animal"]["idSP"] = 500; }); },
     {"pens.json: pen 0 \"1.chuongga\": field \"idSP\" names item 500"}},
    {"a pen with five animals",
     [](ContentCopy& c) { c.edit("pens.json", [](json& d) { d["pens"][2]["animal"]["count"] = 5; }); },
     {"pens.json: pen 2 \"4.chuongbo\": field \"count\" must be at most 4"}},
    {"an id constant outside the catalogue",
     [](ContentCopy& c) { c.edit("catalogue.json", [](json& d) { d["ids"]["idSpeedTime"] = 83; }); },
     {"catalogue.json: ids: field \"idSpeedTime\" names item 83"}},
    {"a composite that contains itself",
     [](ContentCopy& c) {
         // Two pictures that each use the other as a layer; following them without a check would
         // not end. The expected text stops at "loop." because either of the two may be the one
         // reported.
         c.edit("pictures.json", [](json& d) {
             d["pictures"]["loop.a"] = {{"size", {1, 1}}, {"layers", {{{"picture", "loop.b"}}}}};
             d["pictures"]["loop.b"] = {{"size", {1, 1}}, {"layers", {{{"picture", "loop.a"}}}}};
         });
     },
     {"pictures.json: picture 'loop.", "contain itself"}},
    {"a layer naming an unknown picture",
     [](ContentCopy& c) {
         // Pictures may refer to each other through layers, so those names need the same lookup as
         // names in other files.
         c.edit("pictures.json",
                [](json& d) { d["pictures"]["wheat.big"]["layers"][0]["picture"] = "whaet"; });
     },
     {"pictures.json: picture 'wheat.big'", "unknown picture 'whaet'"}},
    {"a bad colour",
     [](ContentCopy& c) {
         c.edit("pictures.json", [](json& d) { d["pictures"]["hud.diamond"]["fill"] = "cyan"; });
     },
     {"pictures.json: picture 'hud.diamond'", "#RRGGBB"}},
    {"a sound of an unknown wave",
     [](ContentCopy& c) { c.edit("sounds.json", [](json& d) { d["sounds"][7]["wave"] = "moo"; }); },
     {"sounds.json: sound 7 \"cow\": field \"wave\""}},
    {"a label without its translation",
     [](ContentCopy& c) { c.edit("labels.json", [](json& d) { d["labels"][3]["vi"] = ""; }); },
     {"labels.json: label 3 \"Animal food\": field \"vi\" must not be empty"}},
    {"a start plot of an unknown group",
     [](ContentCopy& c) { c.edit("farm.json", [](json& d) { d["startPlots"][4]["loodat"] = "Odat"; }); },
     {"farm.json: start plot 4: field \"loodat\""}},
    {"a pen without its animals",
     [](ContentCopy& c) { c.edit("pens.json", [](json& d) { d["pens"].erase(3); }); },
     {"shop.json: objNha 7 \"7.chuongcuu\": no pen in pens.json has this name"}},
    {"a factory without recipes",
     [](ContentCopy& c) { c.edit("recipes.json", [](json& d) { d["factories"].erase(8); }); },
     {"shop.json: objNha 14 \"daubep\": recipes.json has no recipes for this tag"}},
    {"a level missing from the level pictures",
     [](ContentCopy& c) { c.edit("levels.json", [](json& d) { d["levels"].erase(50); }); },
     {"levels.json: there must be one entry per level, 0 to 50"}},
    {"a sound index missing",
     [](ContentCopy& c) { c.edit("sounds.json", [](json& d) { d["sounds"].erase(25); }); },
     {"sounds.json: the game plays sound indices 0 to 25"}},
    {"an empty directory",
     [](ContentCopy& c) {
         // With both files gone the error must be the one for pictures.json, which fixes the
         // order: a missing picture file is reported ahead of a missing catalogue.
         for (const char* f : {"pictures.json", "catalogue.json"}) c.remove(f);
     },
     {"pictures.json: cannot open the file"}},
};

INSTANTIATE_TEST_SUITE_P(BrokenCopies, ContentLoaderDamage, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return testName(info.param.what); });

// Every top-level field and every field of the first record of every list, replaced by a value of the
// wrong kind: the loader must refuse it with a message for its file each time, and never throw.
TEST(ContentLoader, SurvivesEveryFieldOfTheWrongKind) {
    ContentCopy copy;
    const std::vector<std::string> files{
        "catalogue.json", "shop.json",  "recipes.json", "pens.json", "pets.json",   "achievements.json",
        "levels.json",    "daily.json", "balloon.json", "farm.json", "labels.json", "sounds.json"};
    // One value for each of four JSON types: text, signed number, empty list and empty object. The
    // empty ones also test fields that are lists or objects themselves.
    const std::vector<json> wrong{json("x"), json(-7), json::array(), json::object()};
    int tried = 0;
    for (const auto& file : files) {
        // The text is kept because each damaged version is written over the same copy.
        const std::string original = copy.read(file);
        json doc = json::parse(original);
        // Paths and their values are gathered before anything is replaced, so every case starts
        // from the untouched document.
        std::vector<std::pair<json::json_pointer, json>> targets;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            // The key goes into the path unescaped, which holds as long as no top-level key
            // contains "/" or "~".
            json::json_pointer top("/" + it.key());
            targets.push_back({top, *it});
            // Goes one level into lists of objects, giving paths such as /items/0/name. The
            // emptiness check must come before front(), which needs an element.
            if (it->is_array() && !it->empty() && it->front().is_object())
                for (auto f = it->front().begin(); f != it->front().end(); ++f)
                    targets.push_back({top / 0 / f.key(), *f});
        }
        for (const auto& [where, value] : targets) {
            for (const auto& bad : wrong) {
                // A value of the same type might be acceptable, so it is skipped. The parser
                // stores whole numbers from 0 up as unsigned, a different type from -7, so those
                // fields are tried with a negative number as well.
                if (bad.type() == value.type()) continue;
                json broken = doc;
                // The path exists in the fresh copy, so this replaces one value and leaves the
                // rest sound; a refusal can then be traced to that field.
                broken[where] = bad;
                copy.write(file, broken.dump(1));
                ContentLoadResult r;
                // An exception is recorded as a failure without ending the loops, so one run shows
                // every field that causes trouble.
                EXPECT_NO_THROW(r = loadContent(copy.dir())) << file << " " << where.to_string();
                EXPECT_FALSE(r.ok()) << file << " accepted " << where.to_string() << " = " << bad.dump();
                ++tried;
                // Searching backwards from position 0 can match only at the start, so this tests
                // for a prefix: the error has to begin with the damaged file's name.
                EXPECT_EQ(r.error.rfind(file + ": ", 0), 0u) << where.to_string() << " gave: " << r.error;
            }
        }
        // Without this the damage would remain while the next file is tested, and an error could
        // come from the wrong file.
        copy.write(file, original);
    }
    // Guards against loops that ran over next to nothing and passed for that reason.
    EXPECT_GT(tried, 100);
}

}  // namespace
}  // namespace lm::testing
