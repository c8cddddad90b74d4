/*
 * Reads the game's JSON files into one `GameContent` and stops at the first damaged record. Each
 * load function makes a `ContentReader` for its file, names the current record before reading its
 * fields, and lets `fail` leave by exception. `loadContent()` runs them in a fixed order, because
 * later files are checked against the pictures and items already loaded. `checkLinks()` then
 * compares the finished tables with each other, and the caller gets either the whole content or
 * one message.
 */
#include "game/content/ContentLoader.h"

#include <algorithm>
#include <limits>
#include <set>
#include <sstream>

#include "game/content/ContentError.h"
#include "game/content/ContentReader.h"

namespace lm {

namespace {

using Json = nlohmann::json;

// Builds the record name used in messages: kind "item", index 3 and name "Wheat" give item 3
// "Wheat".
std::string named(const std::string& kind, std::size_t index, const std::string& name) {
    return kind + " " + std::to_string(index) + " \"" + name + "\"";
}

// The display name of a record for messages, without failing when it is damaged itself.
std::string softText(const Json& rec, const char* field) {
    // The type is tested before the value is taken, so a record whose name is a number yields "?"
    // here, and the strict read that follows reports the real problem.
    if (rec.is_object() && rec.contains(field) && rec.at(field).is_string())
        return rec.at(field).get<std::string>();
    return "?";
}

// Makes a record's own number agree with its place in the array, so the number can serve directly
// as a vector index. A record numbered 5 at position 3 fails, which also catches duplicates, gaps
// and swapped records.
void requireIndex(const ContentReader& r, const Json& rec, std::size_t position,
                  const char* field = "index") {
    int index = r.integer(rec, field);
    if (index != static_cast<int>(position))
        r.fail(std::string("field \"") + field + "\" is " + std::to_string(index) +
               " but the record stands at " + std::to_string(position));
}

// A picture library with a log of its own: the loader reports bad definitions itself, and no two loads
// share a stream.
struct QuietPictures {
    // `log` has to stay declared above `library`: members are built in declaration order, and the
    // library is constructed from the stream.
    std::ostringstream log;
    lark::PictureLibrary library{log};
};

void loadPictures(const std::string& dir, GameContent& c) {
    ContentReader r("pictures.json");
    Json doc = r.load(dir);
    r.object(doc, "pictures");
    auto holder = std::make_shared<QuietPictures>();
    // Only the first problem is reported, in keeping with the single message a load returns; the
    // fixed text covers a failure that left no problem listed.
    if (!holder->library.loadJson(doc)) {
        const auto& problems = holder->library.problems();
        r.fail(problems.empty() ? "a definition is damaged" : problems.front());
    }
    // This shared pointer points at the library but owns the whole holder, so the log stream lives
    // as long as anyone keeps the pictures. Pointing at the library alone would let the stream die
    // too early.
    c.pictures = std::shared_ptr<const lark::PictureLibrary>(holder, &holder->library);
}

// Fills the item table that most later files refer to by number. It needs the pictures loaded
// first, and it must finish before any reader is told the item count.
void loadCatalogue(const std::string& dir, GameContent& c) {
    ContentReader r("catalogue.json");
    r.knowPictures(c.pictures.get());
    Json doc = r.load(dir);
    const Json& items = r.array(doc, "items");
    if (items.empty()) r.fail("\"items\" must not be empty");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Json& rec = items[i];
        r.record(named("item", i, softText(rec, "nameE")));
        // The item's id must be its position, since other code here uses ids as indices into
        // `DataNongSan`, as `loadPens()` does for feed and product pictures.
        requireIndex(r, rec, i, "id");
        NongSan n;
        n.nameV = r.text(rec, "nameV");
        n.nameE = r.text(rec, "nameE");
        n.levelUnlock = r.integer(rec, "levelUnlock");
        n.timept = r.integer(rec, "timept");
        n.giamua = r.integer(rec, "giamua");
        n.giaban = r.integer(rec, "giaban");
        n.kcpt = r.integer(rec, "kcpt");
        n.hinhanh = r.picture(rec, "hinhanh");
        n.iconMake = r.picture(rec, "iconMake");
        std::vector<std::string> stages = r.pictureList(rec, "caytrong");
        // Seven pictures or none: an item with six would leave a growth stage without a picture,
        // while an empty list marks an item that does not grow on a plot.
        if (!stages.empty() && stages.size() != 7)
            r.fail("field \"caytrong\" must list seven stage pictures, or none");
        if (stages.size() == 7)
            n.caytrong = {stages[0], stages[1], stages[2], stages[3], stages[4], stages[5], stages[6]};
        c.DataNongSan.push_back(std::move(n));
    }
    r.record("");
    // The count is known only after the loop above, and the `itemId` reads below check against it,
    // so this call cannot move further down.
    r.knowItemCount(static_cast<int>(c.DataNongSan.size()));
    const Json& ids = r.object(doc, "ids");
    r.record("ids");
    c.ids.idStarTA = r.itemId(ids, "idStarTA");
    c.ids.idEndTA = r.itemId(ids, "idEndTA");
    c.ids.idBinhtuoinuoc = r.itemId(ids, "idBinhtuoinuoc");
    c.ids.idCua = r.itemId(ids, "idCua");
    c.ids.idThuocno = r.itemId(ids, "idThuocno");
    c.ids.idKeo = r.itemId(ids, "idKeo");
    c.ids.idXeng = r.itemId(ids, "idXeng");
    c.ids.idSpeedTime = r.itemId(ids, "idSpeedTime");
    // The two limits may be equal here, giving a range of one item, while `idCua` and
    // `idSpeedTime` below must differ: 8 and 8 would pass this test but fail the next.
    if (c.ids.idStarTA > c.ids.idEndTA) r.fail("idStarTA must not be above idEndTA");
    if (c.ids.idCua >= c.ids.idSpeedTime) r.fail("idCua must be below idSpeedTime");
}

// A reader for a file whose records name pictures and items, both checked against what is loaded so far.
ContentReader linkedReader(const char* file, const GameContent& c) {
    ContentReader r(file);
    r.knowPictures(c.pictures.get());
    r.knowItemCount(static_cast<int>(c.DataNongSan.size()));
    return r;
}

// Reads one shop tab into two parallel vectors, prices and entries. Both get exactly one element
// per record, at the end of the loop body, so the same index finds both halves of an article; a
// new early exit between the two pushes would break that.
void loadShopArray(ContentReader& r, const Json& doc, const char* name, std::vector<ObjShop>& prices,
                   std::vector<ShopEntry>& entries) {
    const Json& list = r.array(doc, name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& rec = list[i];
        r.record(named(name, i, softText(rec, "obj")));
        requireIndex(r, rec, i);
        ShopEntry e;
        e.index = static_cast<int>(i);
        e.obj = r.text(rec, "obj");
        e.tag = r.text(rec, "tag");
        e.label = r.text(rec, "label");
        e.levelUnlock = r.integer(rec, "levelUnlock");
        e.picture = r.picture(rec, "picture");
        e.size = r.positiveSize(rec, "size");
        // -1 stands for "no panel given". It is accepted here because only factories need a panel;
        // `checkLinks()` rejects it for their tags.
        e.idPanelNhamay = r.integerOr(rec, "idPanelNhamay", -1);
        if (r.has(rec, "idSp")) e.idSp = r.itemId(rec, "idSp");
        if (r.has(rec, "variants")) {
            e.variants = r.pictureList(rec, "variants");
            // Leaving `variants` out is fine, but a list that is present must hold at least one
            // picture.
            if (e.variants.empty()) r.fail("field \"variants\" must not be empty");
        }
        ObjShop price;
        price.obj.name = e.obj;
        price.coint = r.integer(rec, "coint");
        price.gem = r.integer(rec, "gem");
        prices.push_back(std::move(price));
        entries.push_back(std::move(e));
    }
    r.record("");
}

// All five tabs share one record format, and the order of these calls decides which tab's error is
// reported first when several are damaged.
void loadShop(const std::string& dir, GameContent& c) {
    ContentReader r = linkedReader("shop.json", c);
    Json doc = r.load(dir);
    loadShopArray(r, doc, "objNha", c.objNha, c.nhaEntries);
    loadShopArray(r, doc, "objPes", c.objPes, c.pesEntries);
    loadShopArray(r, doc, "objTrangtri", c.objTrangtri, c.trangtriEntries);
    loadShopArray(r, doc, "objWall", c.objWall, c.wallEntries);
    loadShopArray(r, doc, "objRoad", c.objRoad, c.roadEntries);
    c.itemsTab = r.itemIdList(doc, "itemsTab");
}

ItemOrder readItemOrder(ContentReader& r, const Json& line, const std::string& what) {
    if (!line.is_object()) r.fail(what + " must be an object");
    ItemOrder o;
    // The lower bound is opened fully so that a negative id is not refused here but reaches
    // `requireItem`, whose message carries `what` and so tells which material or goal is wrong.
    o.idVatphams = r.integer(line, "idVatphams", std::numeric_limits<int>::min());
    r.requireItem(o.idVatphams, what);
    // At least one is demanded because `loadRecipes()` uses quantity 0 for its filler entries; a
    // zero from the file could not be told apart from those.
    o.soluong = r.integer(line, "soluong", 1);
    return o;
}

// Reads the factories and their recipes. No pictures are named in this file, so its reader is
// given only the item count.
void loadRecipes(const std::string& dir, GameContent& c) {
    ContentReader r("recipes.json");
    r.knowItemCount(static_cast<int>(c.DataNongSan.size()));
    Json doc = r.load(dir);
    const Json& factories = r.array(doc, "factories");
    for (std::size_t f = 0; f < factories.size(); ++f) {
        const Json& rec = factories[f];
        r.record("factory " + std::to_string(f) + " \"" + softText(rec, "tag") + "\"");
        FactoryKind kind;
        kind.tag = r.text(rec, "tag");
        kind.idPanelNhamay = r.integer(rec, "idPanelNhamay");
        kind.unlockPanel = r.textOr(rec, "unlockPanel", "");
        const Json& recipes = r.array(rec, "recipes");
        for (std::size_t k = 0; k < recipes.size(); ++k) {
            const Json& rr = recipes[k];
            // The product is taken as raw JSON text before it is validated, so the record name can
            // already show it if the `idsp` read fails: a wrong value 999 appears as "(item 999)".
            std::string product = rr.is_object() && rr.contains("idsp") ? rr.at("idsp").dump() : "?";
            r.record("factory \"" + kind.tag + "\" recipe " + std::to_string(k) + " (item " + product + ")");
            Recipe recipe;
            recipe.idsp = r.itemId(rr, "idsp");
            recipe.levelUnlock = r.integer(rr, "levelUnlock");
            // -1 means the recipe has no video slot, and a slot that is given starts from 0. This
            // is why the next test uses `>= 0` to ask for an unlock panel.
            recipe.videoSlot = r.integerOr(rr, "videoSlot", -1, 0);
            if (recipe.videoSlot >= 0 && kind.unlockPanel.empty())
                r.fail("field \"videoSlot\" needs the factory's \"unlockPanel\"");
            const Json& need = r.array(rr, "itemNedd");
            // The upper limit matches the padding below, which fills up to three entries. A recipe
            // with two materials gets one filler, while one with four would stay at four and is
            // refused.
            if (need.empty() || need.size() > 3)
                r.fail("field \"itemNedd\" must list one to three materials");
            for (std::size_t m = 0; m < need.size(); ++m)
                recipe.itemNedd.push_back(readItemOrder(r, need[m], "material " + std::to_string(m)));
            // The material check reads three entries; quantity 0 marks an unused one.
            while (recipe.itemNedd.size() < 3) recipe.itemNedd.push_back(ItemOrder{0, 0});
            kind.recipes.push_back(std::move(recipe));
        }
        c.factories.push_back(std::move(kind));
    }
}

// Turns each pen record into a list of equal animals that differ only in their number. The
// catalogue must be loaded already, since the feed and product pictures are copied from it.
void loadPens(const std::string& dir, GameContent& c) {
    ContentReader r = linkedReader("pens.json", c);
    Json doc = r.load(dir);
    const Json& pens = r.array(doc, "pens");
    for (std::size_t i = 0; i < pens.size(); ++i) {
        const Json& rec = pens[i];
        r.record(named("pen", i, softText(rec, "obj")));
        PenKind pen;
        pen.obj = r.text(rec, "obj");
        pen.idtuita = r.itemId(rec, "idtuita");
        const Json& a = r.object(rec, "animal");
        int count = r.integer(a, "count", 1);
        // A pen's scene slots hold at most four animals.
        if (count > 4) r.fail("field \"count\" must be at most 4");
        AnimalRecord animal;
        animal.nameV = r.text(a, "nameV");
        animal.nameE = r.text(a, "nameE");
        animal.timept = r.integer(a, "timept", 1);
        animal.kcpt = r.integer(a, "kcpt");
        animal.idthucan = r.itemId(a, "idthucan");
        animal.idSP = r.itemId(a, "idSP");
        animal.picture = r.picture(a, "picture");
        // Both ids went through `itemId` above, so they lie within the catalogue when used as
        // indices. Reading the pictures before that check could run past the end of the vector.
        animal.thucan = c.DataNongSan[animal.idthucan].iconMake;
        animal.sanpham = c.DataNongSan[animal.idSP].iconMake;
        // One filled record serves as the template and only its number changes before each copy: a
        // count of 3 gives animals 0, 1 and 2.
        for (int n = 0; n < count; ++n) {
            animal.idConvat = n;
            pen.convat.push_back(animal);
        }
        c.pens.push_back(std::move(pen));
    }
}

void loadPets(const std::string& dir, GameContent& c) {
    ContentReader r("pets.json");
    Json doc = r.load(dir);
    const Json& pets = r.array(doc, "pets");
    for (std::size_t i = 0; i < pets.size(); ++i) {
        r.record("pet " + std::to_string(i));
        // A pet's position matters because `checkLinks()` pairs this list with the shop's `objPes`
        // by requiring equal lengths.
        requireIndex(r, pets[i], i);
        PetKind p;
        p.idconvat = r.integer(pets[i], "idconvat");
        p.timept = r.integer(pets[i], "timept", 1);
        c.pets.push_back(p);
    }
}

// Each achievement needs at least one goal. Goals are read by the same function as recipe
// materials, so the item must exist and the quantity must be positive.
void loadAchievements(const std::string& dir, GameContent& c) {
    ContentReader r = linkedReader("achievements.json", c);
    Json doc = r.load(dir);
    const Json& list = r.array(doc, "achievements");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& rec = list[i];
        r.record(named("achievement", i, softText(rec, "nameE")));
        requireIndex(r, rec, i);
        Thanhtich t;
        t.nameV = r.text(rec, "nameV");
        t.nameE = r.text(rec, "nameE");
        t.exp = r.integer(rec, "exp");
        t.diamod = r.integer(rec, "diamod");
        t.gem = r.integerOr(rec, "gem", 0);
        t.icon = r.picture(rec, "icon");
        const Json& lines = r.array(rec, "itemOrders");
        if (lines.empty()) r.fail("field \"itemOrders\" must not be empty");
        for (std::size_t k = 0; k < lines.size(); ++k)
            t.itemOrders.push_back(readItemOrder(r, lines[k], "goal " + std::to_string(k)));
        c.DataThanhtich.push_back(std::move(t));
    }
}

void loadLevels(const std::string& dir, GameContent& c) {
    ContentReader r("levels.json");
    r.knowPictures(c.pictures.get());
    Json doc = r.load(dir);
    const Json& list = r.array(doc, "levels");
    for (std::size_t i = 0; i < list.size(); ++i) {
        r.record("level " + std::to_string(i));
        // The array position is the level itself, starting with level 0, so the icons of level 7
        // are found at index 7.
        requireIndex(r, list[i], i, "level");
        c.DataLevel.push_back(LevelIcons{r.pictureList(list[i], "icons")});
    }
}

void loadDaily(const std::string& dir, GameContent& c) {
    ContentReader r("daily.json");
    Json doc = r.load(dir);
    const Json& list = r.array(doc, "rewardDay");
    for (std::size_t i = 0; i < list.size(); ++i) {
        r.record("slot " + std::to_string(i));
        requireIndex(r, list[i], i, "slot");
        DailyReward d;
        d.slot = static_cast<int>(i);
        d.kind = r.text(list[i], "kind");
        // The kind stays a plain string in the table, so a misspelt one is stopped here while the
        // file and slot can still be named.
        if (d.kind != "coint" && d.kind != "diamod" && d.kind != "gem")
            r.fail("field \"kind\" must be \"coint\", \"diamod\" or \"gem\"");
        d.amount = r.integer(list[i], "amount");
        c.rewardDay.push_back(d);
    }
}

void loadBalloon(const std::string& dir, GameContent& c) {
    ContentReader r("balloon.json");
    r.knowPictures(c.pictures.get());
    Json doc = r.load(dir);
    c.balloon.timeDelayKhicau = r.integer(doc, "timeDelayKhicau", 1);
    c.balloon.speed = r.number(doc, "speed");
    // The sign is tested separately because `number` is also used for fields where zero is
    // allowed, such as the volume of a sound; a balloon with speed 0 would make no headway on its
    // route.
    if (c.balloon.speed <= 0) r.fail("field \"speed\" must be positive");
    c.balloon.picture = r.picture(doc, "picture");
    c.balloon.iconCoin = r.picture(doc, "iconCoin");
    c.balloon.iconDiamod = r.picture(doc, "iconDiamod");
    const Json& route = r.array(doc, "tfKhicau");
    for (std::size_t i = 0; i < route.size(); ++i)
        c.balloon.tfKhicau.push_back(r.vec2Value(route[i], "route point " + std::to_string(i)));
}

// The one list of plot group names, built on the first call. Start plots are checked against it
// and locked plots are read in its order, so a new group must be added here, and also in the seed
// bar count and the `loodat` message.
const std::vector<std::string>& plotGroups() {
    static const std::vector<std::string> groups{"Odat dat", "Odat dat 1", "Odat dat 2"};
    return groups;
}

void loadFixedBuildings(ContentReader& r, const Json& doc, FarmLayout& f) {
    const Json& fixed = r.array(doc, "fixedBuildings");
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        r.record(named("fixed building", i, softText(fixed[i], "name")));
        FixedBuilding b;
        b.name = r.text(fixed[i], "name");
        b.tag = r.text(fixed[i], "tag");
        b.pos = r.vec2(fixed[i], "pos");
        b.size = r.positiveSize(fixed[i], "size");
        b.picture = r.picture(fixed[i], "picture");
        f.fixedBuildings.push_back(std::move(b));
    }
    // The fields after the loop belong to the document, so the record name is cleared; otherwise a
    // bad `objPosPes` would be blamed on the last building.
    r.record("");
    f.objPosPes = r.vec2(doc, "objPosPes");
}

void loadStartPlots(ContentReader& r, const Json& doc, FarmLayout& f) {
    const std::vector<std::string>& groups = plotGroups();
    const Json& plots = r.array(doc, "startPlots");
    for (std::size_t i = 0; i < plots.size(); ++i) {
        r.record("start plot " + std::to_string(i));
        PlotPlace p;
        p.loodat = r.text(plots[i], "loodat");
        if (std::find(groups.begin(), groups.end(), p.loodat) == groups.end())
            r.fail("field \"loodat\" must be \"Odat dat\", \"Odat dat 1\" or \"Odat dat 2\"");
        p.idOdat = r.integer(plots[i], "idOdat");
        p.pos = r.vec2(plots[i], "pos");
        f.startPlots.push_back(std::move(p));
    }
    r.record("");
}

void loadLockedPlots(ContentReader& r, const Json& doc, FarmLayout& f) {
    const Json& locked = r.object(doc, "lockedPlots");
    // The loop follows the known groups rather than the keys in the file. Every group must
    // therefore be present, even if its queue is empty, and `lockedPlots` has the same order as
    // `plotGroups()` however the file is sorted.
    for (const auto& g : plotGroups()) {
        r.record("locked plots of \"" + g + "\"");
        const Json& queue = r.array(locked, g.c_str());
        LockedPlotGroup group{g, {}};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            r.record("locked plot " + std::to_string(i) + " of \"" + g + "\"");
            group.queue.push_back({r.integer(queue[i], "levelUnlock"), r.vec2(queue[i], "pos")});
        }
        f.lockedPlots.push_back(std::move(group));
    }
}

void loadTutorialPlots(ContentReader& r, const Json& doc, FarmLayout& f) {
    r.record("tutorial");
    const Json& tut = r.object(doc, "tutorial");
    f.tutorial.objOdat0 = r.integer(tut, "objOdat0");
    f.tutorial.objOdat3 = r.integer(tut, "objOdat3");
    const Json& wheat = r.array(tut, "odatLuathuhoach");
    for (const auto& v : wheat) {
        // The number is compared as 64 bits before it is narrowed to `int`. Narrowing first could
        // turn a huge value such as 4294967297 into 1 and let it through the range test.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 1000000)
            r.fail("field \"odatLuathuhoach\" must list plot numbers");
        f.tutorial.odatLuathuhoach.push_back(v.get<int>());
    }
}

void loadSeedBarsAndPictures(ContentReader& r, const Json& doc, FarmLayout& f) {
    r.record("seed bars");
    const Json& bars = r.array(doc, "seedBars");
    if (bars.size() != 3) r.fail("there must be three seed bars, one per plot group");
    for (std::size_t b = 0; b < bars.size(); ++b) {
        r.record("seed bar " + std::to_string(b));
        // `itemIdList` reads a named field of an object, but each bar is a bare array. Wrapping it
        // under "ids" lets the same item checks be used for it.
        Json wrap{{"ids", bars[b]}};
        f.seedBars.push_back(r.itemIdList(wrap, "ids"));
    }
    r.record("");
    f.spVatpham = r.pictureList(doc, "spVatpham");
    // The exact counts here and for `spCGD` matter because the pictures carry no names of their
    // own: only their position tells which is which.
    if (f.spVatpham.size() != 4) r.fail("field \"spVatpham\" must list the four debris tool pictures");
    f.spCGD = r.pictureList(doc, "spCGD");
    if (f.spCGD.size() != 3) r.fail("field \"spCGD\" must list the coin, gem and diamond pictures");
    f.levelUpSlots = r.integer(doc, "levelUpSlots", 1);
}

// Reads the one cell shape first and then the cells. The shape, with its picture and size, is
// stored once, while each grid entry holds just a position and an optional reservation.
void loadGrid(ContentReader& r, const Json& doc, FarmLayout& f) {
    r.record("grid cell");
    const Json& cell = r.object(doc, "gridCell");
    f.gridCellSize = r.positiveSize(cell, "size");
    f.gridCellPicture = r.picture(cell, "picture");
    const Json& pts = r.array(cell, "points");
    // Fewer than three points enclose no area, so two points would give a line instead of a cell.
    if (pts.size() < 3) r.fail("a cell polygon needs at least three points");
    for (std::size_t i = 0; i < pts.size(); ++i)
        f.gridCellPoints.push_back(r.vec2Value(pts[i], "point " + std::to_string(i)));

    const Json& grid = r.array(doc, "grid");
    for (std::size_t i = 0; i < grid.size(); ++i) {
        r.record("grid cell " + std::to_string(i));
        f.grid.push_back({r.vec2(grid[i], "pos"), r.textOr(grid[i], "reserved", "")});
    }
}

void loadMapAreas(ContentReader& r, const Json& doc, FarmLayout& f) {
    const Json& areas = r.array(doc, "mapAreas");
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Json& rec = areas[i];
        r.record("map area " + std::to_string(i));
        // Areas are numbered by position, so the loop index can be stored as `idmap` after this
        // check.
        requireIndex(r, rec, i, "idmap");
        MapArea a;
        a.idmap = static_cast<int>(i);
        a.level = r.integer(rec, "level");
        a.coin = r.integer(rec, "coin");
        a.center = r.vec2(rec, "center");
        a.size = r.positiveSize(rec, "size");
        a.picture = r.picture(rec, "picture");
        const Json& poly = r.array(rec, "polygon");
        if (poly.size() < 3) r.fail("the touch area needs at least three points");
        for (std::size_t k = 0; k < poly.size(); ++k)
            a.polygon.push_back(r.vec2Value(poly[k], "polygon point " + std::to_string(k)));
        const Json& debris = r.array(rec, "debris");
        for (std::size_t k = 0; k < debris.size(); ++k) {
            // The record name now includes the debris piece, so a fault in piece 2 of area 4 is
            // reported as such. The next area sets the name anew at the top of the outer loop.
            r.record("map area " + std::to_string(i) + " debris " + std::to_string(k) + " \"" +
                     softText(debris[k], "name") + "\"");
            a.debris.push_back(
                {r.text(debris[k], "name"), r.vec2(debris[k], "pos"), r.picture(debris[k], "picture")});
        }
        f.mapAreas.push_back(std::move(a));
    }
}

// The farm's layout, one part of farm.json after another.
void loadFarm(const std::string& dir, GameContent& c) {
    // One reader is passed by reference through all the parts. It keeps the last record name set,
    // so a part that reads fields of the document itself has to set or clear the name first.
    ContentReader r = linkedReader("farm.json", c);
    Json doc = r.load(dir);
    FarmLayout& f = c.layout;
    loadFixedBuildings(r, doc, f);
    loadStartPlots(r, doc, f);
    loadLockedPlots(r, doc, f);
    loadTutorialPlots(r, doc, f);
    loadSeedBarsAndPictures(r, doc, f);
    loadGrid(r, doc, f);
    loadMapAreas(r, doc, f);
}

void loadLabels(const std::string& dir, GameContent& c) {
    ContentReader r("labels.json");
    Json doc = r.load(dir);
    const Json& list = r.array(doc, "labels");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        r.record(named("label", i, softText(list[i], "en")));
        LabelEntry e{r.text(list[i], "en"), r.text(list[i], "vi")};
        // `insert` reports false in `second` when the text was already there. The English text
        // must be unique, while two labels may share the same Vietnamese text.
        if (!seen.insert(e.en).second) r.fail("the English text appears twice");
        c.labels.push_back(std::move(e));
    }
}

// Reads the sound effects and then the single music track. Both are descriptions of tones, checked
// against the same list of wave names, but their notes follow different rules.
void loadSounds(const std::string& dir, GameContent& c) {
    ContentReader r("sounds.json");
    Json doc = r.load(dir);
    static const std::set<std::string> waves{"sine", "square", "triangle", "saw", "noise"};
    const Json& list = r.array(doc, "sounds");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& rec = list[i];
        r.record(named("sound", i, softText(rec, "name")));
        requireIndex(r, rec, i);
        SoundDef s;
        s.index = static_cast<int>(i);
        s.name = r.text(rec, "name");
        s.use = r.text(rec, "use");
        s.wave = r.text(rec, "wave");
        if (!waves.count(s.wave)) r.fail("field \"wave\" must be sine, square, triangle, saw or noise");
        s.freq = r.number(rec, "freq");
        // Without `freqEnd` the end pitch equals the start pitch: a sound at 440 ends at 440.
        // `freq` must be read first for this to work.
        s.freqEnd = r.numberOr(rec, "freqEnd", s.freq);
        s.duration = r.number(rec, "duration");
        s.volume = r.number(rec, "volume");
        s.repeat = r.integerOr(rec, "repeat", 1, 1);
        s.gap = r.numberOr(rec, "gap", 0);
        s.vibrato = r.numberOr(rec, "vibrato", 0);
        // The ranges are tested after all fields are read, so values filled in by default pass
        // through the same tests as given ones.
        if (s.freq <= 0 || s.freqEnd <= 0) r.fail("the pitch must be positive");
        if (s.duration <= 0 || s.duration > 10) r.fail("field \"duration\" must be between 0 and 10 seconds");
        if (s.volume < 0 || s.volume > 1) r.fail("field \"volume\" must be between 0 and 1");
        if (s.gap < 0 || s.vibrato < 0) r.fail("gap and vibrato must not be negative");
        if (r.has(rec, "notes")) {
            for (const auto& n : r.array(rec, "notes")) {
                // An effect's notes must lie above 0 and at most at 20000. The music below also
                // accepts 0, where it means a rest.
                if (!n.is_number() || n.get<double>() <= 0 || n.get<double>() > 20000)
                    r.fail("field \"notes\" must list positive pitches");
                s.notes.push_back(n.get<float>());
            }
        }
        c.sounds.push_back(std::move(s));
    }
    // The name is set here because the loop leaves the last sound as the current record, and music
    // errors would otherwise be reported under it.
    r.record("music");
    const Json& m = r.object(doc, "music");
    c.music.name = r.text(m, "name");
    c.music.wave = r.text(m, "wave");
    if (!waves.count(c.music.wave)) r.fail("field \"wave\" must be sine, square, triangle, saw or noise");
    c.music.tempo = r.number(m, "tempo");
    c.music.volume = r.number(m, "volume");
    c.music.loop = r.booleanOr(m, "loop", true);
    if (c.music.tempo <= 0) r.fail("field \"tempo\" must be positive");
    if (c.music.volume < 0 || c.music.volume > 1) r.fail("field \"volume\" must be between 0 and 1");
    const Json& notes = r.array(m, "notes");
    if (notes.empty()) r.fail("field \"notes\" must not be empty");
    for (const auto& n : notes) {
        if (!n.is_number() || n.get<double>() < 0 || n.get<double>() > 20000)
            r.fail("field \"notes\" must list pitches, 0 for a rest");
        c.music.notes.push_back(n.get<float>());
    }
}

// What the game indexes or looks up without further checks must exist, so that a thinned-out file gives a
// message here rather than a fault later.
void checkLinks(const GameContent& c) {
    ContentReader shop("shop.json");
    static const std::set<std::string> factoryTags{"nhamay",    "maythucan", "maysua",  "thomay", "douong",
                                                   "nuongthit", "lonuong",   "thucong", "daubep"};
    for (const auto& e : c.nhaEntries) {
        shop.record(named("objNha", static_cast<std::size_t>(e.index), e.obj));
        // Pens are found by the article's name but factories by its tag, so several factory
        // articles can share one set of recipes while each pen article needs its own entry.
        if (e.tag == "chuong" && !c.pen(e.obj)) shop.fail("no pen in pens.json has this name");
        if (factoryTags.count(e.tag) && !c.factory(e.tag))
            shop.fail("recipes.json has no recipes for this tag");
        if (factoryTags.count(e.tag) && e.idPanelNhamay < 0) shop.fail("field \"idPanelNhamay\" is missing");
        if (e.tag == "gieng" && e.idSp < 0) shop.fail("field \"idSp\" is missing (the well's product)");
    }
    if (c.pets.size() != c.objPes.size()) {
        ContentReader pets("pets.json");
        pets.fail("there must be one pet per objPes entry of shop.json (" + std::to_string(c.objPes.size()) +
                  ")");
    }
    // Levels 0 to 50 are 51 entries. With `requireIndex()` already holding each entry to its
    // position, the length alone proves that none is missing.
    if (c.DataLevel.size() != 51)
        ContentReader("levels.json").fail("there must be one entry per level, 0 to 50");
    if (c.rewardDay.size() != 7) ContentReader("daily.json").fail("there must be seven reward slots");
    // Only a lower limit is set, so more sounds may be added at the end; indices 0 to 25 need 26
    // entries.
    if (c.sounds.size() < 26) ContentReader("sounds.json").fail("the game plays sound indices 0 to 25");
    if (c.balloon.tfKhicau.size() < 4)
        ContentReader("balloon.json").fail("the route needs a hovering point and at least three edge points");
    if (c.layout.grid.empty()) ContentReader("farm.json").fail("the placement grid has no cells");
}

}  // namespace

// Never lets a `std::exception` out: the caller tests `ok()` and reads `error` if it is false.
// Pictures come first, then the catalogue, then the files that refer to them; the shop must also
// precede `checkLinks()`.
ContentLoadResult loadContent(const std::string& dir) {
    ContentLoadResult result;
    try {
        GameContent c;
        loadPictures(dir, c);
        loadCatalogue(dir, c);
        loadShop(dir, c);
        loadRecipes(dir, c);
        loadPens(dir, c);
        loadPets(dir, c);
        loadAchievements(dir, c);
        loadLevels(dir, c);
        loadDaily(dir, c);
        loadBalloon(dir, c);
        loadFarm(dir, c);
        loadLabels(dir, c);
        loadSounds(dir, c);
        checkLinks(c);
        // The content is handed over only after every load and check has passed. On a failure the
        // half-filled local object is dropped and `content` stays empty.
        result.content = std::move(c);
    } catch (const ContentError& e) {
        // This handler must stand before the general one, as `ContentError` is itself a
        // `std::exception`; the other order would put the "unexpected failure" prefix on ordinary
        // file errors.
        result.error = e.what();
    } catch (const std::exception& e) {
        result.error = std::string("content: unexpected failure: ") + e.what();
    }
    return result;
}

std::string defaultContentDir() {
#ifdef LARK_CONTENT_DIR
    // The build can fix the directory through this macro. Without it the relative path "content"
    // is used, which depends on the directory the program is started from.
    return LARK_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace lm
