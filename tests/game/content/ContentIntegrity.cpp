/*
 * Tests a loaded GameContent for agreement between its tables and with the ids, names and prices
 * that the game's rules take as fixed. The Checker first resolves references and the item id
 * layout, and stops there if either fails, because later rules index the catalogue by those ids.
 * After that it goes through items, shop, pens, factories, what can be obtained when, a simulated
 * tutorial, the farm layout, level pictures and labels, adding a line of text for each broken
 * rule. Separately, keyCollisions rebuilds the names under which progress is stored and reports
 * names that two different values would share; the Checker appends those findings to its own. An
 * empty result means that no rule was broken.
 */
#include "ContentIntegrity.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "game/ads/UnlockPanel.h"

namespace lm::testing {

namespace {

// These tags decide what counts as a factory. Each must have exactly one shop entry and a set of
// recipes, and each takes part in building the factory keys, so a new kind has to be added here as
// well as in the content.
const std::vector<std::string> kFactoryTags{"nhamay",    "maythucan", "maysua",  "thomay", "douong",
                                            "nuongthit", "lonuong",   "thucong", "daubep"};
// The position is the link to the seed bars: bar 0 belongs to the first group, bar 1 to the
// second, bar 2 to the third.
const std::vector<std::string> kGroups{"Odat dat", "Odat dat 1", "Odat dat 2"};

// Pen name prefixes in pen order, with the feed each one's first placement grants.
const std::vector<std::pair<std::string, int>> kPenFeeds{
    {"1.chuongga", 19}, {"2.chuonglo", 20}, {"4.chuongbo", 21}, {"7.chuongcu", 22},
    {"11.chuongg", 23}, {"13.chuongd", 24}, {"15.chuongb", 25}};
// The animal names the sound table plays a voice for, in the same pen order.
const std::vector<std::string> kAnimalVoices{"Chicken", "Pig",  "Cows",      "Sheep",
                                             "Broiler", "Goat", "Brown beef"};

// The first-run grant and the fixed prices the tutorial meets.
constexpr int kStartCoins = 1000;
// One gem goes to the first plot; the rest must cover the gem prices of the feed mill and the
// chicken pen.
constexpr int kStartGems = 30;
// With the three ripe tutorial plots this makes 6 wheat, and 5 after the first order has taken
// one.
constexpr int kStartWheat = 3;
constexpr int kTutorialWheatPlots = 3;
// Used twice: as the number of plots that one seed drag can fill, and as the first free plot
// number of "Odat dat" when its bought plots are numbered.
constexpr int kStartPlots = 6;
constexpr int kFirstPlotCoins = 20;
constexpr int kFirstPlotGems = 1;
// Experience that would bring a second level-up at once; the first order must pay less than this.
constexpr int kLevelTwoTarget = 30;
// How many animals the feed given with the first pen can serve.
constexpr int kFirstPenFeed = 4;
// Upper bound for unlock levels in the shop and on the map; the level table has one entry more
// because it starts at level 0.
constexpr int kMaxLevel = 50;

bool isFactoryTag(const std::string& tag) {
    return std::find(kFactoryTags.begin(), kFactoryTags.end(), tag) != kFactoryTags.end();
}

// Accepts an id outside the catalogue, since it often describes the very id that is wrong: 99 in a
// catalogue of 83 gives "item 99" with no name.
std::string itemName(const GameContent& c, int id) {
    if (id < 0 || id >= static_cast<int>(c.DataNongSan.size())) return "item " + std::to_string(id);
    return "item " + std::to_string(id) + " \"" + c.DataNongSan[id].nameE + "\"";
}

std::string entryName(const char* array, const ShopEntry& e) {
    return std::string(array) + " " + std::to_string(e.index) + " \"" + e.obj + "\"";
}

// Holds the content and the messages found so far. Use one object per run: the messages are not
// cleared, so a second run would repeat them and would end at the shape check if the first had
// found anything.
class Checker {
public:
    // Keeps a reference, not a copy, so the content must outlive the checker.
    explicit Checker(const GameContent& c) : c_(c) {}

    std::vector<std::string> run() {
        // Must come before the shape check, whose answer also depends on the messages left here.
        checkReferences();
        if (!checkCatalogueShape()) return out_;  // the other rules index the catalogue by the fixed ids
        checkItems();
        checkShop();
        checkPens();
        checkFactories();
        checkAvailability();
        checkTutorial();
        checkLayout();
        checkProgression();
        checkLabelsAndSounds();
        // Reached just when the shape check passed; on broken ids the key findings have to be
        // asked for through keyCollisions itself.
        for (auto& k : keyCollisions(c_)) out_.push_back(k);
        return out_;
    }

private:
    // An empty record is left out together with its colon, so a fault of a whole file reads
    // "levels.json: one entry per level 0 to 50".
    void fail(const std::string& file, const std::string& record, const std::string& detail) {
        out_.push_back(file + ": " + (record.empty() ? "" : record + ": ") + detail);
    }

    // A bad id throws here instead of reading past the end. Checks that may still hold a reported
    // but wrong id test its range before they call this.
    const NongSan& item(int id) const { return c_.DataNongSan.at(id); }
    int itemCount() const { return static_cast<int>(c_.DataNongSan.size()); }
    // Covers ids 0 to 77 once the layout is confirmed. That includes the watering can, so rules
    // about farm goods exclude it separately.
    bool ordinary(int id) const { return id >= 0 && id < c_.ids.idCua; }

    // Returns the first match, which is enough for a factory or the well with one entry each. The
    // pens share one tag and need penEntry.
    const ShopEntry* nhaEntry(const std::string& tag) const {
        for (const auto& e : c_.nhaEntries)
            if (e.tag == tag) return &e;
        return nullptr;
    }
    // The rfind from position 0 is a test for "begins with". The dot keeps numbers apart:
    // "1.chuongga" does not match a name that starts with "11.chuongg".
    const ShopEntry* penEntry(const std::string& prefix) const {
        for (const auto& e : c_.nhaEntries)
            if (e.tag == "chuong" && e.obj.rfind(prefix, 0) == 0) return &e;
        return nullptr;
    }

    void picture(const std::string& file, const std::string& record, const std::string& name) {
        if (!c_.hasPicture(name)) fail(file, record, "picture \"" + name + "\" is not defined");
    }
    void itemRef(const std::string& file, const std::string& record, int id) {
        if (id < 0 || id >= itemCount()) fail(file, record, "item " + std::to_string(id) + " does not exist");
    }

    // Works with any catalogue size, because it runs before that size is known to be right. It
    // reports dangling item ids and picture names, and leaves the meaning of the values to the
    // later checks.
    void checkReferences() {
        for (int id = 0; id < itemCount(); ++id) {
            const NongSan& n = item(id);
            const std::string rec = itemName(c_, id);
            // The comparison of addresses tells the two required pictures from the seven stage
            // pictures. An empty stage is skipped, as goods that don't grow have none, while an
            // empty main picture or icon is still looked up and reported.
            for (const auto* p : {&n.hinhanh, &n.iconMake, &n.caytrong.gd1, &n.caytrong.gd2, &n.caytrong.gd3,
                                  &n.caytrong.gd4, &n.caytrong.gd5, &n.caytrong.gd6, &n.caytrong.gd7})
                if (!p->empty() || p == &n.hinhanh || p == &n.iconMake) picture("catalogue.json", rec, *p);
        }
        for (const auto* list :
             {&c_.nhaEntries, &c_.pesEntries, &c_.trangtriEntries, &c_.wallEntries, &c_.roadEntries})
            for (const auto& e : *list) {
                picture("shop.json", e.obj, e.picture);
                for (const auto& v : e.variants) picture("shop.json", e.obj, v);
                // A negative id means that the entry produces nothing, so it isn't treated as a
                // broken reference.
                if (e.idSp >= 0) itemRef("shop.json", e.obj, e.idSp);
            }
        for (int id : c_.itemsTab) itemRef("shop.json", "itemsTab", id);
        for (const auto& f : c_.factories)
            for (const auto& r : f.recipes) {
                itemRef("recipes.json", f.tag, r.idsp);
                for (const auto& m : r.itemNedd) itemRef("recipes.json", f.tag, m.idVatphams);
            }
        for (const auto& p : c_.pens) {
            itemRef("pens.json", p.obj, p.idtuita);
            for (const auto& a : p.convat) {
                itemRef("pens.json", p.obj, a.idthucan);
                itemRef("pens.json", p.obj, a.idSP);
                for (const auto* name : {&a.picture, &a.thucan, &a.sanpham})
                    picture("pens.json", p.obj, *name);
            }
        }
        for (const auto& t : c_.DataThanhtich) {
            picture("achievements.json", t.nameE, t.icon);
            for (const auto& g : t.itemOrders) itemRef("achievements.json", t.nameE, g.idVatphams);
        }
        for (std::size_t lv = 0; lv < c_.DataLevel.size(); ++lv)
            for (const auto& p : c_.DataLevel[lv].icons)
                picture("levels.json", "level " + std::to_string(lv), p);
        for (const auto* name : {&c_.balloon.picture, &c_.balloon.iconCoin, &c_.balloon.iconDiamod})
            picture("balloon.json", "", *name);
        const FarmLayout& f = c_.layout;
        for (const auto& b : f.fixedBuildings) picture("farm.json", b.name, b.picture);
        for (const auto& p : f.spVatpham) picture("farm.json", "spVatpham", p);
        for (const auto& p : f.spCGD) picture("farm.json", "spCGD", p);
        picture("farm.json", "gridCell", f.gridCellPicture);
        for (const auto& bar : f.seedBars)
            for (int id : bar) itemRef("farm.json", "seedBars", id);
        for (const auto& a : f.mapAreas) {
            picture("farm.json", "map area " + std::to_string(a.idmap), a.picture);
            for (const auto& d : a.debris)
                picture("farm.json", "map area " + std::to_string(a.idmap), d.picture);
        }
    }

    // Confirms the ids that the later checks use as plain numbers, such as 17 for the last growing
    // item or 76 for the last product. Returns false if anything at all has been reported so far.
    bool checkCatalogueShape() {
        const ItemIdConstants& ids = c_.ids;
        const ItemIdConstants want{19, 25, 77, 78, 79, 80, 81, 82};
        if (ids.idStarTA != want.idStarTA || ids.idEndTA != want.idEndTA ||
            ids.idBinhtuoinuoc != want.idBinhtuoinuoc || ids.idCua != want.idCua ||
            ids.idThuocno != want.idThuocno || ids.idXeng != want.idXeng || ids.idKeo != want.idKeo ||
            ids.idSpeedTime != want.idSpeedTime)
            fail(
                "catalogue.json", "ids",
                "the id layout is feeds 19-25, watering can 77, saw 78, dynamite 79, scissors 80, shovel 81, "
                "growth pill 82");
        // Ids run from 0 to 82 without gaps, which makes 83 entries. With fewer, item() would
        // throw in the later checks.
        if (itemCount() != 83) {
            fail("catalogue.json", "",
                 "the catalogue must hold items 0 to 82, it holds " + std::to_string(itemCount()));
            return false;
        }
        // Also false when checkReferences left a message: the later checks follow item ids without
        // testing all of them again.
        return out_.empty();
    }

    // Splits the catalogue by id: 0 to 17 grow on plots, 0 to 77 are ordinary goods sold for
    // coins, and 78 to 82 are special items bought with diamonds.
    void checkItems() {
        std::set<std::string> namesE;
        for (int id = 0; id < itemCount(); ++id) {
            const NongSan& n = item(id);
            const std::string rec = itemName(c_, id);
            bool grows = id <= 17;
            // One comparison catches both faults. A crop without pictures gives true == true, and
            // a product with stage pictures gives false == false; a correct item gives two
            // different values.
            if (grows == n.caytrong.empty())
                fail("catalogue.json", rec,
                     grows ? "crops and fruit trees need their seven stage pictures"
                           : "only crops and fruit trees have stage pictures");
            if (n.nameV == n.nameE) fail("catalogue.json", rec, "the Vietnamese name is the English one");
            // The insert fails on a name already seen, so the message names the later of the two
            // items.
            if (!namesE.insert(n.nameE).second) fail("catalogue.json", rec, "another item has the same name");
            if (ordinary(id)) {
                if (n.giaban < 1)
                    fail("catalogue.json", rec, "an ordinary good must sell for at least 1 coin");
                if (n.kcpt < 1) fail("catalogue.json", rec, "its diamond price must be at least 1");
                if (n.timept < 1) fail("catalogue.json", rec, "it needs a growth or production time");
                // The watering can is excused from the level rule alone; its price and time are
                // checked like those of other goods.
                if (id != c_.ids.idBinhtuoinuoc && n.levelUnlock < 1)
                    fail("catalogue.json", rec, "its unlock level must be at least 1");
            } else {
                // The shop's buy card tests the diamonds against kcpt but charges giamua.
                if (n.giamua < 1 || n.giamua != n.kcpt)
                    fail("catalogue.json", rec,
                         "a special item's diamond price (giamua) must equal kcpt and be at least 1");
            }
            if (id <= 17) {
                int perHarvest = id >= 13 ? 2 : 1;
                if (n.giamua < 1) fail("catalogue.json", rec, "a seed must cost at least 1 coin");
                // Applies to ids 0 to 12. Equality fails too: a seed for 3 coins needs a crop that
                // sells for at least 4, or planting would bring no gain.
                if (id < 13 && n.giaban * perHarvest <= n.giamua)
                    fail("catalogue.json", rec, "a harvest must be worth more than its seed");
            }
        }
        // The limit is inclusive, so a time of 90 still passes and 91 is reported.
        if (item(0).timept > 90)
            fail("catalogue.json", itemName(c_, 0), "the first crop should ripen in about a minute");
    }

    // Checks the building list by tag first, then runs the same set of tests over each of the five
    // shop arrays, and at last the items tab and the pets that hang on the shop order.
    void checkShop() {
        std::map<std::string, int> tags;
        for (const auto& e : c_.nhaEntries) {
            ++tags[e.tag];
            if (!isFactoryTag(e.tag) && e.tag != "chuong" && e.tag != "gieng")
                fail("shop.json", entryName("objNha", e), "tag \"" + e.tag + "\" is no building kind");
            if (e.levelUnlock < 1 || e.levelUnlock > kMaxLevel)
                fail("shop.json", entryName("objNha", e), "unlock level must be 1 to 50");
        }
        // Looking up a tag that no entry has creates a count of 0, so a missing building fails in
        // the same way as a doubled one.
        for (const auto& t : kFactoryTags)
            if (tags[t] != 1) fail("shop.json", "objNha", "there must be exactly one \"" + t + "\" building");
        if (tags["chuong"] != 7) fail("shop.json", "objNha", "there must be seven pens");
        if (tags["gieng"] != 1) fail("shop.json", "objNha", "there must be one well");
        // A missing well is not reported again here, because the count above has already done so.
        if (const ShopEntry* well = nhaEntry("gieng"); well && well->idSp != c_.ids.idBinhtuoinuoc)
            fail("shop.json", entryName("objNha", *well), "the well must produce the watering can");
        // A panel number below 0 means none. The rule runs both ways: a factory without a panel
        // could not open its dialog, and another building must not claim one.
        for (const auto& e : c_.nhaEntries) {
            if (isFactoryTag(e.tag) && e.idPanelNhamay < 0)
                fail("shop.json", entryName("objNha", e), "a factory needs its dialog panel");
            if (!isFactoryTag(e.tag) && e.idPanelNhamay >= 0)
                fail("shop.json", entryName("objNha", e), "only factories have a dialog panel");
        }

        // Entries and prices are two parallel lists joined by position. A null tag skips the tag
        // test, which objNha needs because it mixes factories, pens and the well.
        auto checkArray = [&](const char* name, const std::vector<ShopEntry>& entries,
                              const std::vector<ObjShop>& prices, const char* tag, std::size_t count) {
            if (entries.size() != count)
                fail("shop.json", name, "must hold " + std::to_string(count) + " entries");
            // Stops at the shorter list, so a wrong length is reported once above and never read
            // past.
            for (std::size_t i = 0; i < entries.size() && i < prices.size(); ++i) {
                const ShopEntry& e = entries[i];
                if (tag && e.tag != tag)
                    fail("shop.json", entryName(name, e), std::string("tag must be \"") + tag + "\"");
                if (prices[i].coint < 1) fail("shop.json", entryName(name, e), "must cost coins");
                // A mismatch means that the lists have slipped against each other, so that one
                // object would be sold at another's price.
                if (prices[i].obj.name != e.obj)
                    fail("shop.json", entryName(name, e), "template name mismatch");
                // A text without a translation comes back unchanged, which is what this detects. A
                // label whose Vietnamese equals its English would be reported as well.
                if (c_.translate(e.label) == e.label)
                    fail("shop.json", entryName(name, e), "label \"" + e.label + "\" is not in labels.json");
            }
        };
        // The 17 entries are nine factories, seven pens and one well.
        checkArray("objNha", c_.nhaEntries, c_.objNha, nullptr, 17);
        checkArray("objPes", c_.pesEntries, c_.objPes, "pets", 6);
        // The list's own length is passed as the expected one, so the number of decorations is
        // left open while their tags, prices, names and labels are still checked.
        checkArray("objTrangtri", c_.trangtriEntries, c_.objTrangtri, "trangtri", c_.trangtriEntries.size());
        checkArray("objWall", c_.wallEntries, c_.objWall, "hangraoInstan", 5);
        checkArray("objRoad", c_.roadEntries, c_.objRoad, "roadInstan", 2);
        for (const auto& e : c_.wallEntries)
            if (e.variants.size() < 2)
                fail("shop.json", entryName("objWall", e), "a fence needs two variants or more");

        const std::vector<int> itemsTab{78, 79, 80, 81, 82};
        // Order counts as well as content: a button finds its item by position, so 80 has to stand
        // third (80 - 78 = 2).
        if (c_.itemsTab != itemsTab)
            fail("shop.json", "itemsTab", "the items tab sells items 78 to 82, button = id - 78");

        if (c_.pets.size() != c_.pesEntries.size()) fail("pets.json", "", "one pet record per objPes entry");
        // A pet's number serves as its position in the shop list, so a record moved without its
        // number would describe another pet.
        for (std::size_t i = 0; i < c_.pets.size(); ++i)
            if (c_.pets[i].idconvat != static_cast<int>(i))
                fail("pets.json", "pet " + std::to_string(i), "idconvat must be 0 to 5 in shop order");
    }

    // Starts from the fixed table rather than from the content, so a pen that is absent gets
    // reported too. The last loop goes the other way and finds pen records that no shop entry
    // uses.
    void checkPens() {
        std::set<std::string> names;
        // One position k joins three lists. For k = 2 the pen begins "4.chuongbo", its feed is
        // item 21, which is 19 + 2, and its animals must be called "Cows".
        for (std::size_t k = 0; k < kPenFeeds.size(); ++k) {
            const auto& [prefix, feed] = kPenFeeds[k];
            const ShopEntry* e = penEntry(prefix);
            if (!e) {
                fail("shop.json", "objNha", "no pen whose name begins \"" + prefix + "\"");
                continue;
            }
            const std::string rec = entryName("objNha", *e);
            if (!names.insert(e->obj).second) fail("shop.json", rec, "two pens share the name");
            const PenKind* pen = c_.pen(e->obj);
            if (!pen) {
                fail("pens.json", "", "no pen record for \"" + e->obj + "\"");
                continue;
            }
            const std::string prec = "pen \"" + pen->obj + "\"";
            // The second half tests the table above against the content's first feed id, so the
            // feeds must follow the pen order without a gap.
            if (pen->idtuita != feed || feed != c_.ids.idStarTA + static_cast<int>(k))
                fail("pens.json", prec, "its feed must be item " + std::to_string(feed));
            if (pen->convat.size() < 3 || pen->convat.size() > 4)
                fail("pens.json", prec, "a pen holds three or four animals");
            for (const auto& a : pen->convat) {
                // The feed is held by the pen and again by each animal. If they differed, the feed
                // tied to the pen would not be what its animals eat.
                if (a.idthucan != pen->idtuita)
                    fail("pens.json", prec, "its animals must eat the pen's feed");
                // The sound table finds a voice by this name, so the comparison is exact, capitals
                // included.
                if (a.nameE != kAnimalVoices[k])
                    fail("pens.json", prec,
                         "the animal must be called \"" + kAnimalVoices[k] + "\" for its voice");
                if (a.idSP < 26 || a.idSP > 76)
                    fail("pens.json", prec, "the product must be an item 26 to 76");
                if (a.kcpt < 1 || a.timept < 1)
                    fail("pens.json", prec, "time and diamond price must be positive");
                // The product was range-checked above, but a fault there doesn't end the loop.
                // Without this second range test a wrong id would make item() throw and lose the
                // other messages.
                if (a.idSP >= 0 && a.idSP < itemCount() && item(a.idSP).timept != a.timept)
                    fail("pens.json", prec, "the product's catalogue time differs from the animal's");
            }
        }
        // The set holds the pens matched above, so what remains is a record with a misspelt or
        // outdated name.
        for (const auto& pen : c_.pens)
            if (!names.count(pen.obj))
                fail("pens.json", "pen \"" + pen.obj + "\"", "no pen in objNha has this name");
    }

    // A recipe that a rewarded video opens early sits on its own slot of a known panel and is locked when
    // its factory unlocks; otherwise its video button could never show.
    void checkVideoSlots(const FactoryKind& f, const ShopEntry& e, std::set<std::string>& unlockPanels) {
        const std::string rec = "factory \"" + f.tag + "\"";
        // An empty name means that the factory has no such panel, and its recipes' slots are then
        // not looked at.
        if (f.unlockPanel.empty()) return;
        const UnlockPanel::Kind* k = UnlockPanel::kind(f.unlockPanel);
        if (!k) return fail("recipes.json", rec, "no unlock panel \"" + f.unlockPanel + "\"");
        // The set belongs to the caller and spans all factories, which is how a panel shared by
        // two kinds is noticed.
        if (!unlockPanels.insert(f.unlockPanel).second)
            fail("recipes.json", rec, "two kinds share the unlock panel \"" + f.unlockPanel + "\"");
        std::set<int> slots;
        for (std::size_t i = 0; i < f.recipes.size(); ++i) {
            const Recipe& r = f.recipes[i];
            // A negative slot marks a recipe that opens by level alone.
            if (r.videoSlot < 0) continue;
            const std::string rr = rec + " recipe " + std::to_string(i) + " (" + itemName(c_, r.idsp) + ")";
            // Slots count from 0, so a panel with 6 slots accepts 0 to 5 and reports 6.
            if (r.videoSlot >= k->slots)
                fail("recipes.json", rr,
                     "\"" + f.unlockPanel + "\" has " + std::to_string(k->slots) + " slots");
            if (!slots.insert(r.videoSlot).second)
                fail("recipes.json", rr, "another recipe has this video slot");
            // With a factory that unlocks at level 4, a recipe of level 4 is reported and one of
            // level 5 passes.
            if (r.levelUnlock <= e.levelUnlock)
                fail("recipes.json", rr, "a recipe open when its factory unlocks needs no video slot");
        }
    }

    // The three sets outlive the loop on purpose: dialog panels, unlock panels and products must
    // be unique over all factories, not just within one.
    void checkFactories() {
        std::set<std::string> unlockPanels;
        std::set<int> panels;
        std::set<int> produced;
        for (const auto& f : c_.factories) {
            const std::string rec = "factory \"" + f.tag + "\"";
            const ShopEntry* e = nhaEntry(f.tag);
            // A record without a matching building is left at once, since the checks below compare
            // it with the shop entry.
            if (!isFactoryTag(f.tag) || !e) {
                fail("recipes.json", rec, "no factory building of this tag in objNha");
                continue;
            }
            if (!panels.insert(f.idPanelNhamay).second)
                fail("recipes.json", rec, "two kinds share a dialog panel");
            if (e->idPanelNhamay != f.idPanelNhamay)
                fail("recipes.json", rec, "its panel differs from the shop entry's");
            // Set by any recipe whose level is not above the building's. Without one, a player
            // would pay for a factory that can make nothing yet.
            bool usableAtOnce = false;
            for (std::size_t k = 0; k < f.recipes.size(); ++k) {
                const Recipe& r = f.recipes[k];
                const std::string rr =
                    rec + " recipe " + std::to_string(k) + " (" + itemName(c_, r.idsp) + ")";
                if (r.levelUnlock <= e->levelUnlock) usableAtOnce = true;
                // A queue entry of 0 means empty, so item 0 can never be produced.
                if (r.idsp < 1 || r.idsp > 76) fail("recipes.json", rr, "a factory makes items 1 to 76");
                // A product may have a single recipe in the whole game, even across two factories.
                if (!produced.insert(r.idsp).second)
                    fail("recipes.json", rr, "another recipe makes the same item");
                // Adds up what the materials would fetch if sold, for the comparison with the
                // product below, and counts the lines in use.
                int cost = 0, lines = 0;
                for (const auto& m : r.itemNedd) {
                    // A line with an amount below 1 is an unused place, so it adds neither to the
                    // cost nor to the count of one to three materials.
                    if (m.soluong < 1) continue;
                    ++lines;
                    // Also guards the price lookup in the other branch: an id outside the ordinary
                    // goods is reported and adds nothing to the cost.
                    if (!ordinary(m.idVatphams) || m.idVatphams == c_.ids.idBinhtuoinuoc)
                        fail("recipes.json", rr, "materials must be farm goods");
                    else
                        cost += item(m.idVatphams).giaban * m.soluong;
                    if (m.idVatphams == r.idsp)
                        fail("recipes.json", rr, "a recipe may not use its own product");
                }
                if (lines < 1 || lines > 3) fail("recipes.json", rr, "one to three materials");
                // A feed recipe gives four units, any other gives one. A feed that sells for 3 is
                // worth 12, so materials worth 11 pass and materials worth 12 fail.
                int yield = (r.idsp >= 19 && r.idsp <= 25) ? 4 : 1;
                // The id range is tested again because a wrong product was reported above without
                // leaving the loop.
                if (r.idsp >= 1 && r.idsp < itemCount() && item(r.idsp).giaban * yield <= cost)
                    fail("recipes.json", rr, "the product is worth no more than its materials");
            }
            if (!usableAtOnce) fail("recipes.json", rec, "no recipe is open when the factory unlocks");
            checkVideoSlots(f, *e, unlockPanels);
        }
        for (const auto& t : kFactoryTags)
            if (!c_.factory(t)) fail("recipes.json", "", "no recipes for \"" + t + "\"");
        // Each pen has its own feed, so a feed without a recipe in the mill would leave that pen's
        // animals hungry.
        for (int id = c_.ids.idStarTA; id <= c_.ids.idEndTA; ++id) {
            const FactoryKind* mill = c_.factory("maythucan");
            bool found = false;
            if (mill)
                for (const auto& r : mill->recipes) found = found || r.idsp == id;
            if (!found)
                fail("recipes.json", "factory \"maythucan\"", itemName(c_, id) + " has no feed mill recipe");
        }
    }

    // The lowest level from which each item can be obtained, following seeds, plot groups, pens and recipes.
    std::vector<int> availability() const {
        // INT_MAX stands for "cannot be obtained so far". The sources below lower it, and what
        // still has it at the end has no source.
        std::vector<int> avail(itemCount(), INT_MAX);
        for (std::size_t b = 0; b < c_.layout.seedBars.size() && b < kGroups.size(); ++b) {
            const LockedPlotGroup* g = c_.layout.lockedGroup(kGroups[b]);
            // The first group is open from level 1. The others open with the first plot in their
            // queue, and a group that is absent or empty stays out of reach.
            int groupLevel = b == 0 ? 1 : (g && !g->queue.empty() ? g->queue.front().levelUnlock : INT_MAX);
            const auto& bar = c_.layout.seedBars[b];
            for (std::size_t i = 0; i < bar.size(); ++i) {
                int id = bar[i];
                if (id < 0 || id >= itemCount()) continue;
                int seed = i == 0 ? 1 : item(id).levelUnlock;  // the first button of a bar is never locked
                // A seed needs both its own level and its group: level 3 in a group that opens at
                // 8 gives 8. The minimum keeps the earliest source if an item stands in two bars.
                avail[id] = std::min(avail[id], std::max(seed, groupLevel));
            }
        }
        // The well yields its item without any material, so its own unlock level is all that
        // counts.
        if (const ShopEntry* well = nhaEntry("gieng"); well && well->idSp >= 0)
            avail[well->idSp] = std::min(avail[well->idSp], well->levelUnlock);
        // Repeats until a whole pass lowers nothing. One pass isn't enough, as a recipe may use
        // something made by a factory later in the list: its product stays unknown in the first
        // pass and gets its level in the next. Levels can just fall, so the loop ends.
        for (bool changed = true; changed;) {
            changed = false;
            // The sole place where a level changes during the passes. It ignores ids outside the
            // catalogue and asks for another pass when it lowers something.
            auto lower = [&](int id, int level) {
                if (id >= 0 && id < itemCount() && level < avail[id]) {
                    avail[id] = level;
                    changed = true;
                }
            };
            for (const auto& e : c_.nhaEntries) {
                if (e.tag != "chuong") continue;
                // An animal's product needs the pen and its feed, so the later of both levels
                // counts: a pen of level 3 with feed from level 5 gives 5. Feed that is still
                // unknown is left for a later pass.
                if (const PenKind* pen = c_.pen(e.obj))
                    for (const auto& a : pen->convat)
                        if (a.idthucan >= 0 && a.idthucan < itemCount() && avail[a.idthucan] != INT_MAX)
                            lower(a.idSP, std::max(e.levelUnlock, avail[a.idthucan]));
            }
            for (const auto& f : c_.factories) {
                const ShopEntry* e = nhaEntry(f.tag);
                if (!e) continue;
                for (const auto& r : f.recipes) {
                    // The latest requirement decides: factory 4, recipe 6 and a material from
                    // level 9 give 9. One material that is unknown or outside the catalogue lifts
                    // the level to INT_MAX.
                    int level = std::max(e->levelUnlock, r.levelUnlock);
                    for (const auto& m : r.itemNedd)
                        if (m.soluong > 0)
                            level = std::max(level, m.idVatphams >= 0 && m.idVatphams < itemCount()
                                                        ? avail[m.idVatphams]
                                                        : INT_MAX);
                    // Still INT_MAX means that some material has no source yet; a later pass may
                    // find one.
                    if (level != INT_MAX) lower(r.idsp, level);
                }
            }
        }
        return avail;
    }

    // Compares the earliest level at which an item can be made with the level from which orders
    // ask for it, then checks that each seed bar has the order its buttons are found by.
    void checkAvailability() {
        std::vector<int> avail = availability();
        for (int id = 0; id < c_.ids.idCua; ++id) {
            const std::string rec = itemName(c_, id);
            // Such an item has no level to compare, so one message is enough. It also exposes
            // recipes that need each other in a circle, since none of them ever gets a level.
            if (avail[id] == INT_MAX) {
                fail("catalogue.json", rec, "nothing on the farm yields it");
                continue;
            }
            // Orders ask for an item from its unlock level on; by then the player must be able to make it.
            if (id != c_.ids.idBinhtuoinuoc && avail[id] > item(id).levelUnlock)
                fail("catalogue.json", rec,
                     "orders may ask for it from level " + std::to_string(item(id).levelUnlock) +
                         " but it can be made only from level " + std::to_string(avail[id]));
        }
        // First and last item of each bar, both included: seven, six and five seeds.
        const std::vector<std::pair<int, int>> bars{{0, 6}, {7, 12}, {13, 17}};
        for (std::size_t b = 0; b < bars.size(); ++b) {
            std::vector<int> want;
            for (int id = bars[b].first; id <= bars[b].second; ++id) want.push_back(id);
            // The whole list must match, order included. A missing bar takes the same branch, so
            // it is reported without being read.
            if (b >= c_.layout.seedBars.size() || c_.layout.seedBars[b] != want) {
                fail("farm.json", "seed bar " + std::to_string(b),
                     "must hold items " + std::to_string(bars[b].first) + " to " +
                         std::to_string(bars[b].second) +
                         " in order (a seed button is found as id, id - 7, id - 13)");
                continue;
            }
            for (std::size_t i = 0; i < want.size(); ++i) {
                int id = want[i];
                // Repeats the rule by which a button is found from an item: 9 gives 9 - 7 = 2, the
                // third button of bar 1, and 15 gives 15 - 13 = 2 in bar 2. It ties the ranges
                // above to that arithmetic, so a change to one without the other shows up.
                int child = (b == 0) ? id : (b == 1 && id <= 12) ? id - 7 : id - 13;
                if (child != static_cast<int>(i))
                    fail("farm.json", "seed bar " + std::to_string(b),
                         itemName(c_, id) + " is not found by its button rule");
            }
        }
    }

    // Plays the tutorial with a purse and a stock, taking the unlucky outcome at each choice: the
    // order that pays least, the dearest seed, a wheat given away. The steps must keep the game's
    // order, because each starts from what the one before left. A fault doesn't end the run,
    // except when there is nothing to order.
    void checkTutorial() {
        const std::string file = "catalogue.json";
        // Amounts by item id. Asking for an item not held gives 0, which is what the tests below
        // expect.
        std::map<int, int> stock{{0, kStartWheat}};
        int coins = kStartCoins, gems = kStartGems;
        if (item(0).caytrong.empty())
            fail(file, itemName(c_, 0), "item 0 must be a crop (the tutorial plants it)");

        // Step 1: the three tutorial plots are ripe wheat.
        stock[0] += kTutorialWheatPlots;

        // Step 2: the first order, drawn at level 1, asks for one unit (quantity bound 2) of an eligible
        // item.
        int cheapest = INT_MAX, dearest = 0;
        // Looks at all goods an order could ask for at level 1 and keeps both extremes, the lowest
        // pay for the coins and the highest for the experience.
        for (int id = 0; id < c_.ids.idCua; ++id) {
            if (id == c_.ids.idBinhtuoinuoc || item(id).levelUnlock > 1) continue;
            // The player holds just wheat at this point, so another good that opens at level 1
            // would leave the tutorial with an order that can't be filled.
            if (stock[id] < 1)
                fail(file, itemName(c_, id),
                     "the first order may ask for it at level 1, but the first-run stock holds none");
            // The pay for one unit is counted as the sale price plus 2, so a good that sells for 5
            // brings 7.
            cheapest = std::min(cheapest, item(id).giaban + 2);
            dearest = std::max(dearest, item(id).giaban + 2);
        }
        if (cheapest == INT_MAX) {
            fail(file, "", "no item is open at level 1, so the first order has nothing to ask for");
            // Without an order there is no income to carry on with, and the sums below would be
            // meaningless.
            return;
        }
        // The order's experience (at most its coins) must not lift the player past level 2 straight away.
        if (dearest >= kLevelTwoTarget)
            fail(file, itemName(c_, 0), "the first order pays enough experience for a second level-up");
        // The least that the order can bring, so a purse that lasts from here lasts with any other
        // order too.
        coins += cheapest;
        stock[0] -= 1;  // the worst case for the feed step: the order took a wheat

        // Step 3, level 2: one seed drag may sweep every empty plot of the first group.
        int dearestSeed = 0;
        if (!c_.layout.seedBars.empty()) {
            const auto& bar = c_.layout.seedBars[0];
            // The first button has no lock, so its seed counts whatever its level; the others
            // count up to level 2.
            for (std::size_t i = 0; i < bar.size(); ++i)
                if (bar[i] >= 0 && bar[i] < itemCount() && (i == 0 || item(bar[i]).levelUnlock <= 2))
                    dearestSeed = std::max(dearestSeed, item(bar[i]).giamua);
        }
        // All six plots are filled with the dearest seed: at 5 coins each that takes 30 from the
        // purse.
        coins -= kStartPlots * dearestSeed;

        // Step 4: the first locked plot of "Odat dat", unlock level 2, 20 coins and 1 gem.
        const LockedPlotGroup* g = c_.layout.lockedGroup("Odat dat");
        // Looks at the front of the queue, since that is the plot which can be bought next.
        if (!g || g->queue.empty() || g->queue.front().levelUnlock != 2)
            fail("farm.json", "locked plots of \"Odat dat\"",
                 "the first locked plot must open at level 2 (tutorial step 4)");
        // Tested before the price is taken, so exactly 20 coins and 1 gem are enough.
        if (coins < kFirstPlotCoins || gems < kFirstPlotGems)
            fail(file, "", "a tutorial player cannot pay the first plot");
        coins -= kFirstPlotCoins;
        gems -= kFirstPlotGems;

        // Step 5, level 2: the feed mill.
        auto buy = [&](const ShopEntry* e, int level, const std::string& what) {
            // Callers pass the result of a search without testing it; a building that wasn't found
            // is reported here and costs nothing.
            if (!e) {
                fail("shop.json", "objNha", "the tutorial needs the " + what);
                return;
            }
            // The entry's index selects its price, as both lists have the same order. An index
            // outside the list throws.
            const ObjShop& price = c_.objNha.at(e->index);
            const std::string rec = entryName("objNha", *e);
            if (e->levelUnlock > level)
                fail("shop.json", rec,
                     "the tutorial buys it at level " + std::to_string(level) + " but it unlocks at " +
                         std::to_string(e->levelUnlock));
            if (coins < price.coint)
                fail("shop.json", rec,
                     "a tutorial player has " + std::to_string(coins) + " coins left for it");
            if (gems < price.gem)
                fail("shop.json", rec, "a tutorial player has " + std::to_string(gems) + " gems left for it");
            // The price is taken even if it can't be paid. The balance then goes below zero, so a
            // later purchase may be reported as well; start with the first message.
            coins -= price.coint;
            gems -= price.gem;
        };
        // The mill has to come before the pen, so what it costs is already missing when the pen is
        // paid.
        buy(nhaEntry("maythucan"), 2, "feed mill");

        // Step 6, level 3: chicken feed from what the player holds (wheat only).
        const FactoryKind* mill = c_.factory("maythucan");
        // Stays null when the mill or the recipe is absent; both cases get the same message below.
        const Recipe* chickenFeed = nullptr;
        if (mill)
            for (const auto& r : mill->recipes)
                if (r.idsp == c_.ids.idStarTA) chickenFeed = &r;
        if (!chickenFeed) {
            fail("recipes.json", "factory \"maythucan\"", "no chicken feed recipe for the tutorial");
        } else {
            const std::string rec = "factory \"maythucan\" recipe (" + itemName(c_, chickenFeed->idsp) + ")";
            if (chickenFeed->levelUnlock > 3) fail("recipes.json", rec, "the tutorial makes it at level 3");
            // Five wheat are left at this point, so a recipe for 5 passes and one for 6 fails. Any
            // other material fails from the first unit, since none is in stock.
            for (const auto& m : chickenFeed->itemNedd)
                if (m.soluong > 0 && stock[m.idVatphams] < m.soluong)
                    fail("recipes.json", rec,
                         "a tutorial player holds " + std::to_string(stock[m.idVatphams]) + " of " +
                             itemName(c_, m.idVatphams) + ", the recipe needs " + std::to_string(m.soluong));
        }

        // Steps 8 and 9, level 3: the chicken pen, whose first feed covers every hen.
        const ShopEntry* pen = penEntry("1.chuongga");
        // Paid from what the plot and the mill have left, at level 3.
        buy(pen, 3, "chicken pen");
        // A missing pen has been reported by the purchase, so it is passed over here. With 4 units
        // of feed a fifth hen would stay hungry in the tutorial.
        if (const PenKind* p = pen ? c_.pen(pen->obj) : nullptr;
            p && static_cast<int>(p->convat.size()) > kFirstPenFeed)
            fail("pens.json", "pen \"" + p->obj + "\"", "the first feed does not reach every animal");
    }

    // Checks the farm map in order: first-run plots, locked plots, fixed buildings against the
    // grid, and map areas with the debris that their tools must clear.
    void checkLayout() {
        const FarmLayout& f = c_.layout;
        // Takes the plot numbers of the first group alone, so a plot that belongs to another group
        // shows as a missing number.
        std::set<int> startIds;
        for (const auto& p : f.startPlots)
            if (p.loodat == "Odat dat") startIds.insert(p.idOdat);
        // Count and set are both needed. Six plots with number 3 twice leave five numbers in the
        // set, and a seventh plot that repeats a number changes nothing but the count.
        if (f.startPlots.size() != kStartPlots || startIds != std::set<int>{0, 1, 2, 3, 4, 5})
            fail("farm.json", "startPlots", "the six first-run plots are \"Odat dat\" 0 to 5");
        if (f.tutorial.objOdat0 != 0 || f.tutorial.objOdat3 != 2 ||
            f.tutorial.odatLuathuhoach != std::vector<int>{0, 1, 2})
            fail("farm.json", "tutorial", "the tutorial's wheat plots are 0 to 2 and it replants plot 2");
        for (const auto& g : f.lockedPlots) {
            // Levels may stay equal but not fall. With levels 4, 8, 6 the third plot would wait
            // behind the second and could not be bought at 6.
            for (std::size_t i = 1; i < g.queue.size(); ++i)
                if (g.queue[i].levelUnlock < g.queue[i - 1].levelUnlock)
                    fail(
                        "farm.json", "locked plot " + std::to_string(i) + " of \"" + g.nameLodat + "\"",
                        "opens earlier than the plot before it, but only the first of a queue can be tapped");
            if (g.queue.empty())
                fail("farm.json", "locked plots of \"" + g.nameLodat + "\"", "the group has no plot");
        }
        if (f.spVatpham.size() != 4) fail("farm.json", "spVatpham", "four tool pictures");
        for (const char* name : {"nhakho", "nhachinh", "nhapets"})
            if (!f.fixedBuilding(name))
                fail("farm.json", "fixedBuildings", std::string("no \"") + name + "\"");

        // Cells where nothing may ever stand: cell 0 (the cell of a bought object never put down) and the
        // cell numbered like the well's shop index, whose timer key "gieng" + cell is the well's unlock key.
        std::set<int> mustReserve{0};
        // If the well were shop entry 5, cells 0 and 5 would both have to lie under a fixed
        // building.
        if (const ShopEntry* well = nhaEntry("gieng")) mustReserve.insert(well->index);
        for (std::size_t i = 0; i < f.grid.size(); ++i) {
            const GridCell& cell = f.grid[i];
            bool covered = false;
            // Decided from the cell's position, not from its mark, so that the two can be compared
            // below.
            for (const auto& b : f.fixedBuildings) covered = covered || b.covers(cell.pos);
            const std::string rec = "grid cell " + std::to_string(i);
            // Mark and cover must agree in both directions. This one finds a cell kept free for a
            // building that has moved away; the next finds a building that stands on a cell still
            // offered to the player.
            if (!cell.reserved.empty() && !covered)
                fail("farm.json", rec, "is marked reserved but no fixed building stands on it");
            if (cell.reserved.empty() && covered) fail("farm.json", rec, "lies under a fixed building");
            // Asks for the mark alone, because the two tests above have tied it to a real
            // building.
            if (mustReserve.count(static_cast<int>(i)) && cell.reserved.empty())
                fail("farm.json", rec,
                     "must lie under a fixed building so that nothing can be put down on it");
        }
        if (f.grid.size() < 100) fail("farm.json", "grid", "too few cells to build a farm on");

        // The start of a name tells the kind of debris. Capitals count, and so does the blank at
        // the end of "ho ".
        static const std::vector<std::string> prefixes{"nam", "ho ", "sto", "Cay", "co1", "co2"};
        for (const auto& a : f.mapAreas) {
            const std::string rec = "map area " + std::to_string(a.idmap);
            // Area and piece are joined without a separator, so the piece has to stay a single
            // digit, 0 to 9. Otherwise area 1, piece 11 and area 11, piece 1 would both be stored
            // as "xoarac111".
            if (a.debris.size() > 10)
                fail("farm.json", rec,
                     "more than ten debris pieces: \"xoarac\" + area + piece would repeat keys");
            if (a.level < 1 || a.level > kMaxLevel || a.coin < 1)
                fail("farm.json", rec, "needs a level and a price");
            bool tree = false, stone = false;
            for (std::size_t k = 0; k < a.debris.size(); ++k) {
                const DebrisPiece& d = a.debris[k];
                int matches = 0;
                // Each match adds 1. A sum of 0 is a name of unknown kind, and more than 1 would
                // mean that the prefixes overlap.
                for (const auto& p : prefixes) matches += d.name.rfind(p, 0) == 0;
                if (matches != 1)
                    fail("farm.json", rec + " debris " + std::to_string(k) + " \"" + d.name + "\"",
                         "the name must begin with one of nam, \"ho \", sto, Cay, co1, co2");
                tree = tree || d.name.rfind("Cay", 0) == 0;
                stone = stone || d.name.rfind("sto", 0) == 0;
                // Half the size to either side of the centre, edge included: an area centred at x
                // = 4 with a width of 6 takes x from 1 to 7.
                if (std::abs(d.pos.x - a.center.x) > a.size.x / 2 ||
                    std::abs(d.pos.y - a.center.y) > a.size.y / 2)
                    fail("farm.json", rec + " debris " + std::to_string(k) + " \"" + d.name + "\"",
                         "lies outside its area");
            }
            // Opening an area gives a saw and two dynamite: let it use them.
            if (!tree || !stone) fail("farm.json", rec, "needs a tree and a stone for the tools it gives");
        }
        if (f.mapAreas.empty()) fail("farm.json", "mapAreas", "no map areas");
        if (c_.balloon.tfKhicau.size() < 4)
            fail("balloon.json", "tfKhicau", "a hovering point and three edge points at least");
    }

    // Collects from the shop and the catalogue what opens at each level, compares that with the
    // pictures listed per level, and then checks achievements and the daily rewards.
    void checkProgression() {
        // A wrong count is reported but doesn't stop the check; the loops below go by the real
        // length.
        if (c_.DataLevel.size() != kMaxLevel + 1) fail("levels.json", "", "one entry per level 0 to 50");
        // Two sets per level: "allowed" holds all that may be shown, "required" just what must not
        // be left out. Whatever is required is entered in both.
        std::map<int, std::set<std::string>> allowed, required;
        for (const auto& e : c_.nhaEntries) {
            allowed[e.levelUnlock].insert(e.picture);
            required[e.levelUnlock].insert(e.picture);
        }
        // Seeds of level 1 are open from the start and never announced, so the rule begins at
        // level 2.
        for (int id = 0; id <= 17; ++id)
            if (item(id).levelUnlock >= 2) {
                allowed[item(id).levelUnlock].insert(item(id).iconMake);
                required[item(id).levelUnlock].insert(item(id).iconMake);
            }
        // Goods that are made rather than planted may be shown at their level but needn't be,
        // since the dialog has a limited number of slots.
        for (int id = 18; id <= 76; ++id) allowed[item(id).levelUnlock].insert(item(id).iconMake);
        for (const auto* list : {&c_.pesEntries, &c_.trangtriEntries, &c_.wallEntries, &c_.roadEntries})
            for (const auto& e : *list) allowed[e.levelUnlock].insert(e.picture);
        for (std::size_t lv = 0; lv < c_.DataLevel.size(); ++lv) {
            const auto& icons = c_.DataLevel[lv].icons;
            const std::string rec = "level " + std::to_string(lv);
            if (static_cast<int>(icons.size()) > c_.layout.levelUpSlots)
                fail("levels.json", rec, "more pictures than the level-up dialog has slots");
            // A set, so a picture listed twice counts as shown once; the test of the slots above
            // still counts both.
            std::set<std::string> shown(icons.begin(), icons.end());
            // A level at which nothing opens gets an empty set from this lookup, so any picture
            // listed there is reported.
            for (const auto& p : icons)
                if (!allowed[static_cast<int>(lv)].count(p))
                    fail("levels.json", rec, "shows \"" + p + "\", which does not unlock at this level");
            for (const auto& p : required[static_cast<int>(lv)])
                if (!shown.count(p))
                    fail("levels.json", rec, "does not show \"" + p + "\", which unlocks here");
        }

        if (c_.DataThanhtich.empty()) fail("achievements.json", "", "no achievements");
        for (std::size_t i = 0; i < c_.DataThanhtich.size(); ++i) {
            const Thanhtich& t = c_.DataThanhtich[i];
            const std::string rec = "achievement " + std::to_string(i) + " \"" + t.nameE + "\"";
            if (t.exp < 1) fail("achievements.json", rec, "pays no experience");
            // An achievement has to ask for something that the farm can supply, which rules out
            // special items and the watering can.
            for (const auto& g : t.itemOrders)
                if (!ordinary(g.idVatphams) || g.idVatphams == c_.ids.idBinhtuoinuoc)
                    fail("achievements.json", rec,
                         "asks for " + itemName(c_, g.idVatphams) + ", which is no farm good");
        }

        // The reward kind belongs to the place in the row. Amounts are free above zero, but
        // changing the order of the slots is a fault.
        const std::vector<std::string> kinds{"coint", "diamod", "gem", "coint", "diamod", "gem", "diamod"};
        if (c_.rewardDay.size() != kinds.size()) fail("daily.json", "", "seven reward slots");
        // Bounded by both lists, so a row that is too short is reported above and not read past
        // its end.
        for (std::size_t i = 0; i < c_.rewardDay.size() && i < kinds.size(); ++i) {
            if (c_.rewardDay[i].kind != kinds[i])
                fail("daily.json", "slot " + std::to_string(i), "the slot's kind is \"" + kinds[i] + "\"");
            if (c_.rewardDay[i].amount < 1) fail("daily.json", "slot " + std::to_string(i), "gives nothing");
        }
    }

    // Compares the label table with the texts that the panels look up, in both directions, and
    // then holds some translations to a fixed wording.
    void checkLabelsAndSounds() {
        // These texts are also the keys of the lookup, so capitals, stops and blanks must match
        // exactly. A new panel text has to be added here and to labels.json together.
        static const std::vector<std::string> keys{"-25% time",
                                                   "Achievement",
                                                   "All",
                                                   "Animal food",
                                                   "Bakehouse",
                                                   "BBQ house",
                                                   "Bench",
                                                   "Berger",
                                                   "Beverage house",
                                                   "Brown Henhouse",
                                                   "Building",
                                                   "Complete the order with:",
                                                   "Congratulations on receiving:",
                                                   "Congratulations on leveling up",
                                                   "Cooking house",
                                                   "Brown cow barn",
                                                   "Cowhouse",
                                                   "Craft house",
                                                   "Daily",
                                                   "Dairy house",
                                                   "Dalmatian",
                                                   "Day 1",
                                                   "Day 2",
                                                   "Day 3",
                                                   "Day 4",
                                                   "Day 5",
                                                   "Day 6",
                                                   "Day 7",
                                                   "Decor Tree",
                                                   "Decoration",
                                                   "Delivery",
                                                   "Do you want to exit the game?",
                                                   "Dynamite",
                                                   "Exit game",
                                                   "Expand cultivated land with:",
                                                   "Factory",
                                                   "Fence 1",
                                                   "Fence 2",
                                                   "Fence 3",
                                                   "Fence 4",
                                                   "Fence 5",
                                                   "Fences",
                                                   "Finish",
                                                   "Flower decoration",
                                                   "Flower gate",
                                                   "Flower vase 1",
                                                   "Flower vase 2",
                                                   "Fountain",
                                                   "Goat barn",
                                                   "Golden",
                                                   "Hand saw",
                                                   "Hello! My name is Anna, welcome to the Larkmeadow.",
                                                   "Henhouse",
                                                   "Husky",
                                                   "Items",
                                                   "Lamppost 1",
                                                   "Lamppost 2",
                                                   "Level Up",
                                                   "Materials",
                                                   "Mini flower bed",
                                                   "Mushroom",
                                                   "No material",
                                                   "No product",
                                                   "Open box containing products with:",
                                                   "Open cultivated land with:",
                                                   "Orders",
                                                   "Pets",
                                                   "Picnic meal",
                                                   "Pigsty",
                                                   "Poodle",
                                                   "Products",
                                                   "Puppet",
                                                   "Receive",
                                                   "Received",
                                                   "Reward",
                                                   "Rewards:",
                                                   "Road 1",
                                                   "Road 2",
                                                   "Rottweiler",
                                                   "Secateurs",
                                                   "Settings",
                                                   "Sheephouse",
                                                   "Shovel",
                                                   "Sun loungers",
                                                   "Tailor house",
                                                   "Telescope",
                                                   "Thank You!",
                                                   "Use diamonds to buy items?",
                                                   "Want to watch a video to receive gifts?",
                                                   "Watering can",
                                                   "Wells",
                                                   "Yes"};
        // Translations that must keep exactly these words. The comparison is made letter by
        // letter, so a changed accent or a missing full stop is reported.
        static const std::vector<std::pair<std::string, std::string>> fixed{
            {"Hello! My name is Anna, welcome to the Larkmeadow.",
             "Chào bạn! Tôi tên là Anna, chào mừng bạn đến với Larkmeadow."},
            {"Do you want to exit the game?", "Bạn muốn thoát trò chơi?"},
            {"Use diamonds to buy items?", "Dùng kim cương để mua vật phẩm?"},
            {"Want to watch a video to receive gifts?", "Bạn muốn xem video nhận quà?"},
            {"Open cultivated land with:", "Mở đất canh tác với:"},
            {"Complete the order with:", "Hoàn thành đơn hàng với:"},
            {"No product", "Không có sản phẩm"},
            {"No material", "Không có sản phẩm"},
            {"Products", "Sản phẩm"},
            {"Materials", "Nông sản"},
            {"Daily", "Quà tặng"},
            {"Delivery", "Chuyển"},
            {"Flower decoration", "Cột đèn hoa"},
            {"Road 1", "Gạch nền 1"},
            {"-25% time", "-25% thời gian"},
            {"Day 1", "Ngày 1"},
            {"Thank You!", "Cám ơn bạn!"}};
        // The backups list, its confirmation and the save notice.
        static const std::vector<std::string> backupKeys{
            "Backups", "Restore", "Restore farm", "Level", "Daily copy", "Before a restore",
            "Before an import", "Before a new farm", "Copy kept aside", "Damaged file", "Cannot be read",
            "Notice", "No backups yet. A copy is made each day you play.",
            "Restore the farm from this copy? Your current farm is kept as a backup first.",
            "This farm was saved by a newer version of Larkmeadow. It is only shown: nothing you do now will "
            "be "
            "saved.",
            "The farm was restored from the backup. The farm it replaced is in the backups list.",
            // The hint over an object held for moving.
            "Hold and drag to move",
            // Today's slot of the daily row.
            "Claim"};
        // "want" joins both lists of expected texts, and "have" is filled with what the content
        // really holds.
        std::set<std::string> want(keys.begin(), keys.end()), have;
        want.insert(backupKeys.begin(), backupKeys.end());
        for (const auto& l : c_.labels) {
            have.insert(l.en);
            // Finds labels that no expected text matches, such as an old wording left behind after
            // a panel text was changed.
            if (!want.count(l.en))
                fail("labels.json", "label \"" + l.en + "\"", "is not one of the 92 panel labels");
        }
        for (const auto& k : want)
            if (!have.count(k)) fail("labels.json", "", "the label \"" + k + "\" has no translation");
        // A label that is absent altogether was reported by the loop before, so it is skipped here
        // and not reported twice.
        for (const auto& [en, vi] : fixed)
            if (have.count(en) && c_.translate(en) != vi)
                fail("labels.json", "label \"" + en + "\"", "its Vietnamese is fixed as \"" + vi + "\"");

        // Sounds are chosen by position, so 26 entries give the indices 0 to 25.
        if (c_.sounds.size() != 26) fail("sounds.json", "", "sound indices 0 to 25");
    }

    const GameContent& c_;
    std::vector<std::string> out_;
};

// Every stored key the content can build, each with the family and the values that built it. Keys that
// differ only in letter case count as a repeat too: the stores compare exactly, but nothing should hang on
// it.
class KeySpace {
public:
    // Tells three cases apart: a new key is recorded, the same key from the same source is
    // ignored, and the same key from another source is a collision. The first source stays the
    // owner, so later ones are all compared with it.
    void add(const std::string& key, const std::string& origin) {
        auto [it, fresh] = owner_.emplace(key, origin);
        // The origin text stands for the identity of a value, so callers must word it differently
        // for two values that are meant to be kept apart.
        if (!fresh && it->second != origin) {
            collisions_.push_back("stored key \"" + key + "\" is built both as " + it->second + " and as " +
                                  origin);
            return;
        }
        // A repeat from the same source went through the letter-case test when it was first added.
        if (!fresh) return;
        std::string folded = key;
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // can hold for letters outside ASCII.
        for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // Maps the lower-case form to the first real spelling, so "Item1" and a later "item1" meet
        // here although the exact map holds them apart.
        auto [f, newFold] = folded_.emplace(folded, key);
        if (!newFold && f->second != key)
            collisions_.push_back("stored keys \"" + f->second + "\" (" + owner_[f->second] + ") and \"" +
                                  key + "\" (" + origin + ") differ only in letter case");
    }
    std::vector<std::string> collisions() const { return collisions_; }

private:
    // From the exact key to the text of the first source that built it.
    std::map<std::string, std::string> owner_;
    // From the lower-case key to the first exact spelling seen, through which the owner is then
    // found.
    std::map<std::string, std::string> folded_;
    std::vector<std::string> collisions_;
};

std::string num(int n) {
    return std::to_string(n);
}

}  // namespace

// The checker exists for the length of this call, while the messages are returned by value and
// don't depend on it.
std::vector<std::string> contentViolations(const GameContent& content) {
    return Checker(content).run();
}

// Builds each name that this content can lead to and adds it with a description of its value.
// Names are a prefix followed by numbers without separators, so two families can meet once a
// number gets another digit; the loops run over the real sizes to find that out. It needs no
// Checker, but it does take each shop index and cell as it stands. A new kind of stored value has
// to be added here to be covered.
std::vector<std::string> keyCollisions(const GameContent& c) {
    KeySpace keys;
    for (const char* k : {"coin", "Diamod", "gem", "exp", "level", "firstApp0", "TutCompletd", "huongdan",
                          "buochuongdan", "thoathuongdan", "chat", "daythuongngay", "pets", "petsmap",
                          "timestartKhicau", "chonhankhicau", "volumemusic", "volumesound"})
        keys.add(k, std::string("the key ") + k);

    for (int id = 0; id < static_cast<int>(c.DataNongSan.size()); ++id) {
        keys.add("vpkho" + num(id), "stock of item " + num(id));
        keys.add("vpthanhtich" + num(id), "achievement counter of item " + num(id));
    }
    for (int a = 0; a < static_cast<int>(c.DataThanhtich.size()); ++a)
        keys.add("thanhtich" + num(a), "claim flag of achievement " + num(a));
    // The year has four digits throughout, so month and year stay apart: January 2021 is
    // "daygame12021" and December 2021 is "daygame122021".
    for (int m = 1; m <= 12; ++m)
        for (int y = 2020; y <= 2099; ++y)
            keys.add("daygame" + num(m) + num(y), "daily claim day " + num(m) + "/" + num(y));
    for (int s = 0; s <= 6; ++s) keys.add("ngaydanhan" + num(s), "daily slot " + num(s));

    // The group name stands before the plot number, and the blank in it matters: plot 12 of "Odat
    // dat" ends in "dat12", while plot 2 of "Odat dat 1" ends in "dat 12".
    for (const auto& g : c.layout.lockedPlots) {
        keys.add(g.nameLodat + "slodat", "plot count of \"" + g.nameLodat + "\"");
        keys.add(g.nameLodat + "slodatkhoa", "opened count of \"" + g.nameLodat + "\"");
        // "Odat dat" numbers its opened plots after the six first-run plots.
        int last = (g.nameLodat == "Odat dat" ? kStartPlots : 0) + static_cast<int>(g.queue.size());
        // With 10 plots in its queue "Odat dat" runs from 0 to 15, the first six included; another
        // group with 10 runs from 0 to 9.
        for (int id = 0; id < last; ++id) {
            const std::string o = "plot " + num(id) + " of \"" + g.nameLodat + "\"";
            keys.add("odat" + g.nameLodat + num(id), "crop flag of " + o);
            // The same start as the crop flag above, kept apart just by the ending after the
            // number.
            keys.add("odat" + g.nameLodat + num(id) + "cay", "crop id of " + o);
            keys.add("timestartCay" + g.nameLodat + num(id), "growth start of " + o);
            keys.add("tuoinuoc" + g.nameLodat + num(id), "needs-water flag of " + o);
            keys.add("caylllon" + g.nameLodat + num(id), "grown flag of " + o);
            keys.add("timecayllheo" + g.nameLodat + num(id), "wither start of " + o);
            keys.add("cayheo" + g.nameLodat + num(id), "withered flag of " + o);
        }
    }

    // Any pen may be put on any free cell, so each cell is given the animal count of the largest
    // pen.
    std::size_t maxAnimals = 0;
    for (const auto& p : c.pens) maxAnimals = std::max(maxAnimals, p.convat.size());
    // The occupied flag and the object's data are added for all cells, reserved ones included.
    for (int cell = 0; cell < static_cast<int>(c.layout.grid.size()); ++cell) {
        const std::string o = "cell " + num(cell);
        keys.add("luoisinhvat" + num(cell), "occupied flag of " + o);
        keys.add("luoinameobj" + num(cell), "object tag of " + o);
        keys.add("luoiidobj" + num(cell), "object index of " + o);
        keys.add("luoirotationobj" + num(cell), "object facing of " + o);
        keys.add("nhamayluoi" + num(cell), "factory number of " + o);
        // Timers keyed by cell exist only where a pen or a well can stand.
        if (!c.layout.grid[cell].reserved.empty()) continue;
        // The well's entry in objNha builds its key from the same word with the shop index. The
        // two meet if the cell of that number is free, which is why checkLayout wants that cell to
        // lie under a fixed building.
        keys.add("gieng" + num(cell), "well timer of " + o);
        // Cell and animal are joined directly. With at most ten animals the last digit is the
        // animal, so "timeStartConvat123" can just mean cell 12, animal 3.
        for (int n = 0; n < static_cast<int>(maxAnimals); ++n) {
            keys.add("timeStartConvat" + num(cell) + num(n), "feeding time of animal " + num(n) + " in " + o);
            keys.add("choan" + num(cell) + num(n), "fed flag of animal " + num(n) + " in " + o);
        }
    }
    for (int p = 0; p < static_cast<int>(c.pesEntries.size()); ++p) {
        // The bare words "pets" and "petsmap" are fixed keys from the first list; the number is
        // what keeps these flags apart from them.
        keys.add("pets" + num(p), "bought flag of pet " + num(p));
        keys.add("timestartpets" + num(p), "cycle start of pet " + num(p));
        keys.add("ttpets" + num(p), "state of pet " + num(p));
    }
    for (const auto& a : c.layout.mapAreas) {
        // Uses the area's own number, not its position, so areas can be listed in another order
        // without losing what was bought.
        keys.add("lockmap" + num(a.idmap), "bought flag of map area " + num(a.idmap));
        for (int n = 0; n < static_cast<int>(a.debris.size()); ++n)
            keys.add("xoarac" + num(a.idmap) + num(n),
                     "cleared flag of debris " + num(n) + " of map area " + num(a.idmap));
    }

    for (const auto& e : c.nhaEntries) {
        const std::string o = e.tag + " shop index " + num(e.index);
        keys.add("building" + e.tag + num(e.index), "built flag of " + o);
        // A bare tag with a number is the shortest form of all and therefore the likeliest to meet
        // another family, such as the well's timers above or the video flags at the end.
        keys.add(e.tag + num(e.index), "unlock level of the next " + o);
        // Built from the pen's name rather than its index, so a renamed pen would count as never
        // built.
        if (e.tag == "chuong") keys.add("landau" + e.obj, "first-build flag of pen \"" + e.obj + "\"");
        if (!isFactoryTag(e.tag)) continue;
        keys.add("nha" + e.tag + num(e.index), "count of " + o);
        // Each copy raises the next one's level by 7, so at most this many copies exist.
        int copies = 1 + std::max(0, kMaxLevel - e.levelUnlock) / 7;
        // A factory that unlocks at level 4 leaves 46 levels, and 46 / 7 gives 6 further copies, 7
        // in all, the last at level 46. One that unlocks at 50 has a single copy.
        for (int f = 0; f < copies; ++f) {
            const std::string fo = e.tag + " factory " + num(f);
            keys.add("timestartsp" + e.tag + num(f), "production start of " + fo);
            // Factory number and entry number are joined directly. An unlock level of 1 or more
            // gives at most 8 copies, so both stay single digits and can't be mistaken for each
            // other.
            for (int k = 0; k < 4; ++k) {
                keys.add("listMake" + e.tag + num(f) + num(k), "queue entry " + num(k) + " of " + fo);
                keys.add("thuhoach" + e.tag + num(f) + num(k), "finished entry " + num(k) + " of " + fo);
            }
            for (int k = 0; k < 3; ++k)
                keys.add("themosx" + e.tag + num(f) + num(k), "extra slot " + num(k) + " of " + fo);
        }
    }
    // Six orders, numbered from 0, with up to five lines each, numbered from 1. Both numbers have
    // one digit, so the joined form can be read in one way.
    for (int o = 0; o < 6; ++o) {
        keys.add("order" + num(o), "line count of order " + num(o));
        keys.add("order_exp" + num(o), "experience of order " + num(o));
        keys.add("order_giver" + num(o), "giver of order " + num(o));
        for (int j = 1; j <= 5; ++j) {
            keys.add("order_idvp" + num(o) + num(j), "item of order " + num(o) + " line " + num(j));
            keys.add("order_soluong" + num(o) + num(j), "quantity of order " + num(o) + " line " + num(j));
        }
    }
    // Some prefixes are close to factory tags. "thomay" is the same word, so that factory's shop
    // index must not be 1 to 3, and "Nhamay2" differs from the key of a factory "nhamay" with
    // index 2 just in the capital. KeySpace reports both kinds.
    const std::vector<std::pair<std::string, int>> videoFlags{
        {"BUTTON", 6},    {"Item", 6},    {"Itemhat", 6}, {"Channuoi", 5}, {"Nhamay", 6},
        {"Nhamaysua", 5}, {"Lonuong", 6}, {"Douong", 6},  {"thomay", 3}};
    // The numbers start at 1 and include the count, so "thomay" with 3 gives "thomay1" to
    // "thomay3".
    for (const auto& [prefix, count] : videoFlags)
        for (int k = 1; k <= count; ++k) keys.add(prefix + num(k), "rewarded-video flag " + prefix + num(k));
    return keys.collisions();
}

}  // namespace lm::testing
