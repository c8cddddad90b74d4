/*
 * Keeps the player's progress as named rows in the engine's key-value store: balances, level,
 * stock, achievements, tutorial marks, daily gifts and plots. awake() first decides whether the
 * stored farm is kept, repaired or wiped, and the getters and setters then work on what is left.
 * Changes to balances and experience refresh the display through the host's callbacks, while stock
 * changes gather into one delayed check that tells the registered listeners. update() shows the
 * player what the store or the repairs have to report. Static functions that take a save apply the
 * same row names to a store handed in by the caller.
 */
#include "game/save/PlayerPrefsController.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreBackup.h"
#include "game/core/ExpTable.h"
#include "game/core/Until.h"

namespace lm {

namespace {

// Sums that would leave the 32-bit range stop at its edge instead of wrapping to a negative balance.
int saturatingAdd(int a, int b) {
    // Two 32-bit values cannot overflow a 64-bit sum, so the edges can be tested after adding.
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}

// Taking 50 from 30 leaves 0, not -20. A negative amount raises the balance, which is why the
// upper edge is tested too.
int clampedSubtract(int stored, int amount) {
    std::int64_t d = static_cast<std::int64_t>(stored) - amount;
    if (d < 0) return 0;
    if (d > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

std::string key(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

}  // namespace

void PlayerPrefsController::awake() {
    instance = this;
    lark::KeyValueStore& s = store();
    // Has to be read before the wipe below, since it judges the farm by the rows stored in it.
    const bool played = playedBeyondTutorial(s);
    // A marker whose row is there but does not hold a plain 0 counts as set: wiping the farm or granting
    // the first-run gifts again over a row that is merely unreadable would lose or inflate a farm. It is
    // written back as 1, after the store kept a copy of the file as it was.
    bool tutorialDone = keepMarker("TutCompletd");
    keepMarker("firstApp0");
    // A farm played past the tutorial whose marker was lost is still that farm.
    if (!tutorialDone && played) {
        // Must come before the wipe below, which goes by tutorialDone.
        repairMarker("TutCompletd", 1);
        tutorialDone = true;
    }
    // A copy restored from the backups comes back as the list showed it, even one made in its tutorial.
    lark::Engine* e = lark::Engine::instance();
    auto* backups = e ? e->module<lark::StoreBackup>() : nullptr;
    // True for one start after a restore: restoreSeen is set right after, so a later start treats
    // the farm by the usual rules.
    const bool restoredNow = backups && !backups->restoredFrom.empty() && !backups->restoreSeen;
    if (backups && restoredNow) backups->restoreSeen = true;
    // Until the end of the tutorial has been confirmed, every start of the farm is a first run.
    if (!tutorialDone && !restoredNow) s.deleteAll();
    // The first-run grant is what makes a level: a farm with one had it.
    if (!markerPresent("firstApp0") && s.getInt("level") >= 1) repairMarker("firstApp0", 1);
    // checkHuongdan() takes a missing row for 0, so a farm past its tutorial needs a written 1
    // here. In the second test the default of 1 keeps a missing row from counting as a stored 0;
    // that test also applies to a restored copy.
    const bool tutorialUnset = s.isUnreadable("huongdan") || !s.hasKey("huongdan");
    if ((tutorialUnset && tutorialDone && !restoredNow) || (played && s.getInt("huongdan", 1) == 0)) {
        repairMarker("huongdan", 1);
        setBuocHuongdan(0);
        setThoatHD(0);
    }
}

void PlayerPrefsController::repairMarker(const std::string& name, int value) {
    std::cerr << "Save: the marker \"" << name
              << "\" of a farm played past the tutorial was missing or wrong;"
              << " it is set to " << value << " after a copy of the save was kept.\n";
    // The copy must be taken before the write, or it would already hold the new value.
    store().keepCopyBeforeChange();
    store().setInt(name, value);
    // Makes update() tell the player about the repair; keepMarker() rewrites a marker without
    // setting this.
    markersRepaired = true;
}

// Looks for traces the farm leaves in its rows, from the cheapest to the costliest: the level,
// then the plot counts, then a scan of the stored entries. One sufficient trace ends the search.
// It does not look at the tutorial marker, so awake() can use it to restore that marker.
bool PlayerPrefsController::playedBeyondTutorial(const lark::KeyValueStore& save) {
    if (levelIn(save) > 3) return true;
    if (save.getInt("Odat datslodat") > 7 || save.getInt("Odat dat 1slodat") > 0 ||
        save.getInt("Odat dat 2slodat") > 0)
        return true;
    auto startsWith = [](const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; };
    int placed = 0;
    for (const lark::StoreEntry& e : save.entries()) {
        // Rows of other kinds, and numbers of 0 or less, are no sign of progress.
        if (e.kind != lark::ValueKind::Int || e.intValue <= 0) continue;
        // An opened map area or a cleared piece of debris.
        if (startsWith(e.key, "lockmap") || startsWith(e.key, "xoarac")) return true;
        if (startsWith(e.key, "luoisinhvat")) {
            // The two rows share the same ending: "luoisinhvat12" has its tag under
            // "luoinameobj12".
            const std::string tag =
                save.getString("luoinameobj" + e.key.substr(std::string("luoisinhvat").size()));
            // Another tag decides at once. These two tags are counted instead, and the count moves
            // only for them: two such rows are tolerated, the third proves progress.
            if ((tag != "maythucan" && tag != "chuong") || ++placed > 2) return true;
        }
    }
    return false;
}

// A missing row or a stored 0 means unset; an unreadable row or another number, such as 5, means
// set. The unreadable case is tested first so that damage cannot make a marker look missing.
bool PlayerPrefsController::markerPresent(const std::string& name) {
    lark::KeyValueStore& s = store();
    if (s.isUnreadable(name)) return true;
    if (!s.hasKey(name)) return false;
    return s.getInt(name, 1) != 0;
}

bool PlayerPrefsController::keepMarker(const std::string& name) {
    if (!markerPresent(name)) return false;
    // The default here is 0, unlike in markerPresent(), so a row that yields no number differs
    // from 1 and is rewritten. A marker that already holds 1 causes neither a copy nor a write.
    if (store().getInt(name, 0) != 1) {
        std::cerr << "Save: the marker \"" << name << "\" could not be read as 1; it counts as set.\n";
        store().keepCopyBeforeChange();
        store().setInt(name, 1);
    }
    return true;
}

void PlayerPrefsController::update() {
    if (!host.showText) return;  // the notices wait for a screen to show them on
    // Two flags are needed because markersRepaired stays set: the second limits the notice to once
    // for this controller.
    if (markersRepaired && !markerNoticeShown) {
        markerNoticeShown = true;
        const std::string text = Until::text(
            "Bản lưu thiếu hoặc sai vài dấu mốc của nông trại; chúng đã được sửa lại. Một bản sao của bản "
            "lưu "
            "như trước đã được giữ trong danh sách sao lưu.",
            "Some of the save's marks were missing or wrong; they were repaired. A copy of the save as it "
            "was "
            "is kept in the backups list.");
        ++noticesShown;
        lastNotice = text;
        // showNotice may be absent or return false; the text then goes out as a floating line, so
        // it is shown either way.
        if (!host.showNotice || !host.showNotice(text)) host.showText(text);
    }
    for (const lark::StoreNotice& n : store().takeNotices()) {
        std::string text = noticeText(n);
        // noticeText() gives an empty text for a cause it has no words for; such a notice is
        // neither shown nor counted.
        if (text.empty()) continue;
        ++noticesShown;
        lastNotice = text;
        // Where the original lies is too long for a floating line: it stays on screen until read.
        if (n.cause == lark::StoreNotice::Cause::Repaired && host.showNotice && host.showNotice(text))
            continue;
        host.showText(text);
    }
}

std::string PlayerPrefsController::noticeText(const lark::StoreNotice& notice) {
    using C = lark::StoreNotice::Cause;
    switch (notice.cause) {
        case C::MovedAside:
            return Until::text("Không đọc được trọn bản lưu; tệp cũ đã được cất riêng.",
                               "The save could not be read whole; the old file was kept aside.");
        case C::Repaired: {
            // Cuts the folders off at the last slash of either kind: "saves/old.dat" gives
            // "old.dat". With no slash, find_last_of() returns npos, npos + 1 wraps to 0, and the
            // whole name is kept.
            const std::string file = notice.file.substr(notice.file.find_last_of("/\\") + 1);
            return Until::text(
                "Bản lưu chứa những thứ không phải của trò chơi; nông trại đã được sửa lại. Tệp gốc "
                "được cất ở " +
                    file + ", bên cạnh bản lưu.",
                "The save held things that are not the game's; the farm was repaired. The original "
                "file is kept as " +
                    file + ", beside the save.");
        }
        case C::CopyKept:
            return Until::text("Một phần bản lưu không đọc được; đã giữ lại một bản sao.",
                               "Part of the save could not be read; a copy was kept aside.");
        case C::CannotSave:
            return Until::text(
                "Chưa lưu được (ổ đĩa đầy hoặc chỉ đọc); nông trại sẽ được lưu ngay khi có thể.",
                "Cannot save now (the disk is full or read-only); the farm is saved as soon as it can be.");
        case C::MemoryOnly:
            return Until::text("Không lưu được trò chơi: những gì bạn làm lúc này sẽ mất khi thoát.",
                               "This game cannot be saved: what you do now is lost when you quit.");
        case C::SavingAgain:
            return Until::text("Đã lưu lại được như thường.", "Saving works again.");
    }
    return {};
}

void PlayerPrefsController::onDestroy() {
    // If another controller has taken over in its awake(), its registration must survive the end
    // of this one.
    if (instance == this) instance.reset();
}

void PlayerPrefsController::describe(nlohmann::json& out) const {
    out["runcheck"] = runcheck;
    out["checksRun"] = checksRun;
}

// Needs the engine to exist. Without a store it installs one in memory, and later calls get that
// same one, so values written in this run can still be read back.
lark::KeyValueStore& PlayerPrefsController::store() {
    lark::Engine* e = lark::Engine::instance();
    if (!e->store()) {
        std::cerr << "no save store was set up: this run keeps its state in memory only\n";
        e->setStore(std::make_unique<lark::MemoryStore>());
    }
    return *e->store();
}

void PlayerPrefsController::refreshDisplay() {
    if (host.loadUIMain) host.loadUIMain();
}

int PlayerPrefsController::idCuaOfHost() {
    // With -1 as the answer, addKho() grants no experience.
    return host.idCua ? host.idCua() : -1;
}

bool PlayerPrefsController::validItem(int idvp, const char* operation) {
    int size = host.catalogueSize ? host.catalogueSize() : 0;
    // A catalogue size of 0 means the size is not known: the upper bound is then not tested, but
    // negative ids are still refused.
    bool ok = idvp >= 0 && (size == 0 || idvp < size);
    if (!ok) std::cerr << operation << ": item id " << idvp << " is not in the catalogue; nothing changes\n";
    return ok;
}

int PlayerPrefsController::coinIn(const lark::KeyValueStore& save) {
    return save.getInt("coin");
}
int PlayerPrefsController::levelIn(const lark::KeyValueStore& save) {
    // The limits hold on reading too, so a damaged row cannot yield a negative level;
    // LevelUpControll uses the level as an index after testing the upper bound alone.
    return std::clamp(save.getInt("level"), 0, Until::maxLevel);
}

int PlayerPrefsController::getCoin() const {
    return coinIn(store());
}
void PlayerPrefsController::addCoin(int c) {
    store().setInt("coin", saturatingAdd(getCoin(), c));
    refreshDisplay();
}
void PlayerPrefsController::exceptCoin(int c) {
    store().setInt("coin", clampedSubtract(getCoin(), c));
    refreshDisplay();
}

int PlayerPrefsController::getDiamod() const {
    return store().getInt("Diamod");
}
void PlayerPrefsController::addDiamod(int d) {
    store().setInt("Diamod", saturatingAdd(getDiamod(), d));
    refreshDisplay();
}
void PlayerPrefsController::exceptDiamod(int d) {
    store().setInt("Diamod", clampedSubtract(getDiamod(), d));
    refreshDisplay();
}

int PlayerPrefsController::getGem() const {
    return store().getInt("gem");
}
void PlayerPrefsController::addGem(int g) {
    store().setInt("gem", saturatingAdd(getGem(), g));
    refreshDisplay();
}
void PlayerPrefsController::exceptGem(int g) {
    store().setInt("gem", clampedSubtract(getGem(), g));
    refreshDisplay();
}

int PlayerPrefsController::getExp() const {
    return store().getInt("exp");
}
void PlayerPrefsController::setExp(int e) {
    store().setInt("exp", e);
    refreshDisplay();
}

// Adds experience and raises the level once the target is reached. With 90 stored, 30 added and a
// target of 100, 20 are kept and the level goes up by one. If the rest already meets the next
// target too, it waits for the next call.
void PlayerPrefsController::addExp(int e) {
    int a = getExp();
    int level = getLevel();
    int target = host.targetExp ? host.targetExp(level) : makeTargetExp(level)[level];
    int sum = saturatingAdd(e, a);
    if (sum < target) {
        store().setInt("exp", sum);
    } else {
        // One level per call: whatever is left over stays as experience of the new level.
        setExp(sum - target);
        // The host's callback replaces levelUp() rather than adding to it, so that callback has to
        // raise the stored level itself.
        if (host.levelUp)
            host.levelUp();
        else
            levelUp();
    }
    refreshDisplay();
}

int PlayerPrefsController::getLevel() const {
    return levelIn(store());
}

void PlayerPrefsController::setLevel(int lv) {
    lv = std::clamp(lv, 0, Until::maxLevel);
    store().setInt("level", lv);
    // The event carries the clamped level, and is skipped when the engine has no analytics.
    if (auto* a = lark::Engine::instance()->analytics()) a->logEvent("Level Selection", "Level NO ", lv);
}

void PlayerPrefsController::levelUp() {
    // At the cap the level stays where it is, even though addExp() has already taken the target
    // off the experience.
    int level = getLevel();
    if (level < Until::maxLevel)
        store().setInt("level", level + 1);
    else
        setLevel(Until::maxLevel);
}

int PlayerPrefsController::stockIn(const lark::KeyValueStore& save, int idvp) {
    // A negative row reads as an empty stock, so a later addKho() counts up from 0.
    return std::max(0, save.getInt(key("vpkho", idvp)));
}

int PlayerPrefsController::getVpKho(int idvp) const {
    return stockIn(store(), idvp);
}

// Feeds two counters. "vpkho" is the stock and falls again in removeVpKho(); "vpthanhtich" goes on
// counting what was gathered until removeVpThanhtich() sets it to 0.
void PlayerPrefsController::addKho(int idvp, int sl) {
    if (!validItem(idvp, "addKho")) return;
    store().setInt(key("vpkho", idvp), saturatingAdd(getVpKho(idvp), sl));
    int idCua = idCuaOfHost();
    // Ids below the host's limit earn one experience per call, whatever the quantity, and this can
    // raise the level before the second counter is written.
    if (idCua >= 0 && idvp < idCua) addExp(1);
    store().setInt(key("vpthanhtich", idvp), saturatingAdd(getVpThanhtich(idvp), sl));
    scheduleCheck();
}

void PlayerPrefsController::removeVpKho(int idvp, int sl) {
    if (!validItem(idvp, "removeVpKho")) return;
    // Asking for more than is there empties the stock. The gathered count stays, so using an item
    // takes nothing from an achievement.
    store().setInt(key("vpkho", idvp), clampedSubtract(getVpKho(idvp), sl));
    scheduleCheck();
}

int PlayerPrefsController::vpThanhtichIn(const lark::KeyValueStore& save, int idvp) {
    return save.getInt(key("vpthanhtich", idvp));
}
// The overloads that take a save write straight to that store; those without one pass the running
// game's store() to them.
void PlayerPrefsController::removeVpThanhtich(lark::KeyValueStore& save, int idvp) {
    save.setInt(key("vpthanhtich", idvp), 0);
}
void PlayerPrefsController::nhanThanhtich(lark::KeyValueStore& save, int id, int value) {
    save.setInt(key("thanhtich", id), value);
}
int PlayerPrefsController::thanhtichIn(const lark::KeyValueStore& save, int id) {
    return save.getInt(key("thanhtich", id));
}

int PlayerPrefsController::getVpThanhtich(int idvp) const {
    return vpThanhtichIn(store(), idvp);
}
void PlayerPrefsController::removeVpThanhtich(int idvp) {
    removeVpThanhtich(store(), idvp);
}
void PlayerPrefsController::nhanThanhtich(int id, int value) {
    nhanThanhtich(store(), id, value);
}
int PlayerPrefsController::getThanhtich(int id) const {
    return thanhtichIn(store(), id);
}

// Gathers a burst of stock changes into one check. The 5 seconds run from the first change, so
// later ones do not put it off.
void PlayerPrefsController::scheduleCheck() {
    if (runcheck) return;
    runcheck = true;
    startCoroutine(delayCheckOrder());
}

namespace {

struct StockListener {
    int id;
    std::function<void()> fn;
};
// The list belongs to no single controller, so listeners stay registered when a controller is
// replaced, and they must unregister themselves.
std::vector<StockListener>& stockListeners() {
    static std::vector<StockListener> listeners;
    return listeners;
}

}  // namespace

int PlayerPrefsController::listenStockChanged(std::function<void()> listener) {
    static int next = 0;
    // Ids start at 1, which leaves 0 free to mean that nothing is registered.
    stockListeners().push_back({++next, std::move(listener)});
    return next;
}

void PlayerPrefsController::stopListeningStockChanged(int id) {
    auto& l = stockListeners();
    // An id that is not in the list removes nothing, so stopping twice does no harm.
    l.erase(std::remove_if(l.begin(), l.end(), [id](const StockListener& s) { return s.id == id; }), l.end());
}

lark::Task PlayerPrefsController::delayCheckOrder() {
    co_await lark::wait(5);
    // A listener may stop listening while it is told.
    std::vector<StockListener> told = stockListeners();
    // The copy still holds a listener that another one has just removed, so a listener may be
    // called once more after it stopped listening.
    for (const StockListener& l : told)
        if (l.fn) l.fn();
    if (checkOrderHook) checkOrderHook();
    ++checksRun;
    // Cleared last: a stock change made by a listener or the hook finds the flag set and starts no
    // further check.
    runcheck = false;
}

void PlayerPrefsController::setFirstApp() {
    store().setInt("firstApp0", 1);
}
bool PlayerPrefsController::getFirstApp() const {
    // True until the marker is set, so an unreadable marker does not count as a first run.
    return !markerPresent("firstApp0");
}
void PlayerPrefsController::setHuongdan(int v) {
    store().setInt("huongdan", v);
}
bool PlayerPrefsController::checkHuongdan() const {
    // A missing row reads as 0 and gives true, which is the state after a wipe.
    return store().getInt("huongdan") == 0;
}
void PlayerPrefsController::setBuocHuongdan(int v) {
    store().setInt("buochuongdan", v);
}
int PlayerPrefsController::getBuocHuongdan() const {
    return store().getInt("buochuongdan");
}
void PlayerPrefsController::setThoatHD(int v) {
    store().setInt("thoathuongdan", v);
}
bool PlayerPrefsController::getThoatHD() const {
    return store().getInt("thoathuongdan") > 0;
}
void PlayerPrefsController::setChat(int v) {
    store().setInt("chat", v);
}
int PlayerPrefsController::getChat() const {
    return store().getInt("chat");
}
bool PlayerPrefsController::tutCompleted() {
    return markerPresent("TutCompletd");
}

void PlayerPrefsController::setVolume(const std::string& name, float vl) {
    store().setFloat("volume" + name, std::clamp(vl, 0.0f, 1.0f));
}
float PlayerPrefsController::getVolume(const std::string& name) const {
    // Clamped on reading as well, because a damaged save can hold a number that setVolume() would
    // not have written.
    return std::clamp(store().getFloat("volume" + name), 0.0f, 1.0f);
}

void PlayerPrefsController::setDayGame(lark::KeyValueStore& save, int day, int month, int year) {
    // One row per month, holding the last day set: month 3 of 2024 uses "daygame32024".
    save.setInt("daygame" + std::to_string(month) + std::to_string(year), day);
}
int PlayerPrefsController::dayGameIn(const lark::KeyValueStore& save, int month, int year) {
    return save.getInt("daygame" + std::to_string(month) + std::to_string(year));
}
void PlayerPrefsController::setDayDaNhan(lark::KeyValueStore& save, int ngay, int value) {
    save.setInt(key("ngaydanhan", ngay), value);
}
bool PlayerPrefsController::dayDaNhanIn(const lark::KeyValueStore& save, int ngay) {
    return save.getInt(key("ngaydanhan", ngay)) > 0;
}
// Stores the next slot of a row of seven, numbered 0 to 6. Passing 7 ends the row: the seven
// claimed marks are cleared and the row starts again at 0. A value up to 6 leaves the marks alone.
void PlayerPrefsController::setDayNextThuongngay(lark::KeyValueStore& save, int idbtn) {
    if (idbtn > 6) {
        for (int slot = 0; slot <= 6; ++slot) setDayDaNhan(save, slot, 0);
        idbtn = 0;
    }
    save.setInt("daythuongngay", idbtn);
}
int PlayerPrefsController::dayNextThuongngayIn(const lark::KeyValueStore& save) {
    int next = save.getInt("daythuongngay");
    // A slot outside the row (a damaged save) starts the row again.
    return next >= 0 && next <= 6 ? next : 0;
}

void PlayerPrefsController::setDayGame(int day, int month, int year) {
    setDayGame(store(), day, month, year);
}
int PlayerPrefsController::getDayGame(int month, int year) const {
    return dayGameIn(store(), month, year);
}
void PlayerPrefsController::setDayDaNhan(int ngay, int value) {
    setDayDaNhan(store(), ngay, value);
}
bool PlayerPrefsController::checkDayDaNhan(int ngay) const {
    return dayDaNhanIn(store(), ngay);
}
void PlayerPrefsController::setDayNextThuongngay(int idbtn) {
    setDayNextThuongngay(store(), idbtn);
}
int PlayerPrefsController::getDayNextThuongngay() const {
    return dayNextThuongngayIn(store());
}

void PlayerPrefsController::setSlOdat(const std::string& namelodat, int sl) {
    // The plot's name comes first in the key: "Odat dat" gives "Odat datslodat", one of the rows
    // playedBeyondTutorial() reads. Changing this form would break that test.
    store().setInt(namelodat + "slodat", sl);
}
void PlayerPrefsController::adSlOdat(const std::string& namelodat, int sl) {
    // Adds to the stored count, while setSlOdat() replaces it.
    store().setInt(namelodat + "slodat", saturatingAdd(getSlodat(namelodat), sl));
}
int PlayerPrefsController::getSlodat(const std::string& namelodat) const {
    return store().getInt(namelodat + "slodat");
}

}  // namespace lm
