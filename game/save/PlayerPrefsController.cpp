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
#include "game/core/GameManagerControll.h"
#include "game/core/Until.h"
#include "game/trade/OrderController.h"
#include "game/ui/DialogBackups.h"

namespace lm {

namespace {

// Sums that would leave the 32-bit range stop at its edge instead of wrapping to a negative balance.
int saturatingAdd(int a, int b) {
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(s);
}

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

PlayerPrefsController::PlayerPrefsController()
    : listNameV{"Chợ xanh",       "Nhà hàng",        "Chợ",       "Trường học",
                "Quán sửa xe",    "Tiệm trà sữa",    "Trại lợn",  "Trại bò",
                "Trại cừu",       "Trại gà",         "Khách sạn", "Ủy ban",
                "Quầy Bar",       "Siêu thị",        "Tạp hóa",   "Bảo tàng",
                "Quán ăn",        "Cửa tiệm online", "Nhà hát",   "Nhà ga",
                "Rạp chiếu phim", "Rạp xiếc"},
      listNameE{"Green market", "Restaurant",  "Market",     "School",       "Car repair", "Milk tea shop",
                "Pig farm",     "Cow farm",    "Sheep farm", "Chicken farm", "Hotel",      "Committee",
                "Bar",          "Supermarket", "Grocery",    "Museum",       "Restaurant", "Shop online",
                "Theatre",      "Station",     "Cinema",     "Circus"} {}

void PlayerPrefsController::awake() {
    instance = this;
    lark::KeyValueStore& s = store();
    const bool played = playedBeyondTutorial(s);
    // A marker whose row is there but does not hold a plain 0 counts as set: wiping the farm or granting
    // the first-run gifts again over a row that is merely unreadable would lose or inflate a farm. It is
    // written back as 1, after the store kept a copy of the file as it was.
    bool tutorialDone = keepMarker("TutCompletd");
    keepMarker("firstApp0");
    // A farm played past the tutorial whose marker was lost is still that farm.
    if (!tutorialDone && played) {
        repairMarker("TutCompletd", 1);
        tutorialDone = true;
    }
    // A copy restored from the backups comes back as the list showed it, even one made in its tutorial.
    lark::Engine* e = lark::Engine::instance();
    auto* backups = e ? e->module<lark::StoreBackup>() : nullptr;
    const bool restoredNow = backups && !backups->restoredFrom.empty() && !backups->restoreSeen;
    if (backups && restoredNow) backups->restoreSeen = true;
    // Until the end of the tutorial has been confirmed, every start of the farm is a first run.
    if (!tutorialDone && !restoredNow) s.deleteAll();
    // The first-run grant is what makes a level: a farm with one had it.
    if (!markerPresent("firstApp0") && s.getInt("level") >= 1) repairMarker("firstApp0", 1);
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
    store().keepCopyBeforeChange();
    store().setInt(name, value);
    markersRepaired = true;
}

bool PlayerPrefsController::playedBeyondTutorial(const lark::KeyValueStore& save) {
    if (levelIn(save) > 3) return true;
    if (save.getInt("Odat datslodat") > 7 || save.getInt("Odat dat 1slodat") > 0 ||
        save.getInt("Odat dat 2slodat") > 0)
        return true;
    auto startsWith = [](const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; };
    int placed = 0;
    for (const lark::StoreEntry& e : save.entries()) {
        if (e.kind != lark::ValueKind::Int || e.intValue <= 0) continue;
        // An opened map area or a cleared piece of debris.
        if (startsWith(e.key, "lockmap") || startsWith(e.key, "xoarac")) return true;
        if (startsWith(e.key, "luoisinhvat")) {
            const std::string tag =
                save.getString("luoinameobj" + e.key.substr(std::string("luoisinhvat").size()));
            if ((tag != "maythucan" && tag != "chuong") || ++placed > 2) return true;
        }
    }
    return false;
}

bool PlayerPrefsController::markerPresent(const std::string& name) {
    lark::KeyValueStore& s = store();
    if (s.isUnreadable(name)) return true;
    if (!s.hasKey(name)) return false;
    return s.getInt(name, 1) != 0;
}

bool PlayerPrefsController::keepMarker(const std::string& name) {
    if (!markerPresent(name)) return false;
    if (store().getInt(name, 0) != 1) {
        std::cerr << "Save: the marker \"" << name << "\" could not be read as 1; it counts as set.\n";
        store().keepCopyBeforeChange();
        store().setInt(name, 1);
    }
    return true;
}

void PlayerPrefsController::update() {
    auto* hub = GameManagerControll::instance.get();
    if (!hub) return;  // the notices wait for a screen to show them on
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
        if (!DialogBackups::showNotice(text)) hub->showObjText(Until::centerCamera(), text, true);
    }
    for (const lark::StoreNotice& n : store().takeNotices()) {
        std::string text = noticeText(n);
        if (text.empty()) continue;
        ++noticesShown;
        lastNotice = text;
        // Where the original lies is too long for a floating line: it stays on screen until read.
        if (n.cause == lark::StoreNotice::Cause::Repaired && DialogBackups::showNotice(text)) continue;
        hub->showObjText(Until::centerCamera(), text, true);
    }
}

std::string PlayerPrefsController::noticeText(const lark::StoreNotice& notice) {
    using C = lark::StoreNotice::Cause;
    switch (notice.cause) {
        case C::MovedAside:
            return Until::text("Không đọc được trọn bản lưu; tệp cũ đã được cất riêng.",
                               "The save could not be read whole; the old file was kept aside.");
        case C::Repaired: {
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
    if (instance == this) instance.reset();
}

void PlayerPrefsController::describe(nlohmann::json& out) const {
    out["runcheck"] = runcheck;
    out["checksRun"] = checksRun;
}

lark::KeyValueStore& PlayerPrefsController::store() {
    lark::Engine* e = lark::Engine::instance();
    if (!e->store()) {
        std::cerr << "no save store was set up: this run keeps its state in memory only\n";
        e->setStore(std::make_unique<lark::MemoryStore>());
    }
    return *e->store();
}

void PlayerPrefsController::refreshDisplay() {
    if (auto* hub = GameManagerControll::instance.get()) hub->loadUIMain();
}

int PlayerPrefsController::idCuaOfHub() {
    auto* hub = GameManagerControll::instance.get();
    return hub && hub->hasCatalogue() ? hub->idCua : -1;
}

bool PlayerPrefsController::validItem(int idvp, const char* operation) {
    auto* hub = GameManagerControll::instance.get();
    bool ok = idvp >= 0 && (!hub || !hub->hasCatalogue() || idvp < hub->catalogueSize());
    if (!ok) std::cerr << operation << ": item id " << idvp << " is not in the catalogue; nothing changes\n";
    return ok;
}

int PlayerPrefsController::coinIn(const lark::KeyValueStore& save) {
    return save.getInt("coin");
}
int PlayerPrefsController::levelIn(const lark::KeyValueStore& save) {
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

void PlayerPrefsController::addExp(int e) {
    int a = getExp();
    int level = getLevel();
    auto* hub = GameManagerControll::instance.get();
    int target = hub ? hub->targetExp[level] : makeTargetExp(level)[level];
    int sum = saturatingAdd(e, a);
    if (sum < target) {
        store().setInt("exp", sum);
    } else {
        // One level per call: whatever is left over stays as experience of the new level.
        setExp(sum - target);
        if (hub)
            hub->levelUp();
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
    if (auto* a = lark::Engine::instance()->analytics()) a->logEvent("Level Selection", "Level NO ", lv);
}

void PlayerPrefsController::levelUp() {
    int level = getLevel();
    if (level < Until::maxLevel)
        store().setInt("level", level + 1);
    else
        setLevel(Until::maxLevel);
}

int PlayerPrefsController::getVpKho(int idvp) const {
    return std::max(0, store().getInt(key("vpkho", idvp)));
}

void PlayerPrefsController::addKho(int idvp, int sl) {
    if (!validItem(idvp, "addKho")) return;
    store().setInt(key("vpkho", idvp), saturatingAdd(getVpKho(idvp), sl));
    int idCua = idCuaOfHub();
    if (idCua >= 0 && idvp < idCua) addExp(1);
    store().setInt(key("vpthanhtich", idvp), saturatingAdd(getVpThanhtich(idvp), sl));
    scheduleCheck();
}

void PlayerPrefsController::removeVpKho(int idvp, int sl) {
    if (!validItem(idvp, "removeVpKho")) return;
    store().setInt(key("vpkho", idvp), clampedSubtract(getVpKho(idvp), sl));
    scheduleCheck();
}

int PlayerPrefsController::getVpThanhtich(int idvp) const {
    return store().getInt(key("vpthanhtich", idvp));
}
void PlayerPrefsController::removeVpThanhtich(int idvp) {
    store().setInt(key("vpthanhtich", idvp), 0);
}
void PlayerPrefsController::nhanThanhtich(int id, int value) {
    store().setInt(key("thanhtich", id), value);
}
int PlayerPrefsController::getThanhtich(int id) const {
    return store().getInt(key("thanhtich", id));
}

void PlayerPrefsController::scheduleCheck() {
    if (runcheck) return;
    runcheck = true;
    startCoroutine(delayCheckOrder());
}

lark::Task PlayerPrefsController::delayCheckOrder() {
    co_await lark::wait(5);
    if (auto* board = OrderController::instance.get()) board->checkOrder();
    if (checkOrderHook) checkOrderHook();
    if (auto* hub = GameManagerControll::instance.get()) hub->checkthanhtich();
    ++checksRun;
    runcheck = false;
}

void PlayerPrefsController::setFirstApp() {
    store().setInt("firstApp0", 1);
}
bool PlayerPrefsController::getFirstApp() const {
    return !markerPresent("firstApp0");
}
void PlayerPrefsController::setHuongdan(int v) {
    store().setInt("huongdan", v);
}
bool PlayerPrefsController::checkHuongdan() const {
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
    return std::clamp(store().getFloat("volume" + name), 0.0f, 1.0f);
}

void PlayerPrefsController::setDayGame(int day, int month, int year) {
    store().setInt("daygame" + std::to_string(month) + std::to_string(year), day);
}
int PlayerPrefsController::getDayGame(int month, int year) const {
    return store().getInt("daygame" + std::to_string(month) + std::to_string(year));
}
void PlayerPrefsController::setDayDaNhan(int ngay, int value) {
    store().setInt(key("ngaydanhan", ngay), value);
}
bool PlayerPrefsController::checkDayDaNhan(int ngay) const {
    return store().getInt(key("ngaydanhan", ngay)) > 0;
}
void PlayerPrefsController::setDayNextThuongngay(int idbtn) {
    if (idbtn > 6) {
        for (int slot = 0; slot <= 6; ++slot) setDayDaNhan(slot, 0);
        idbtn = 0;
    }
    store().setInt("daythuongngay", idbtn);
}
int PlayerPrefsController::getDayNextThuongngay() const {
    return store().getInt("daythuongngay");
}

void PlayerPrefsController::setSlOdat(const std::string& namelodat, int sl) {
    store().setInt(namelodat + "slodat", sl);
}
void PlayerPrefsController::adSlOdat(const std::string& namelodat, int sl) {
    store().setInt(namelodat + "slodat", saturatingAdd(getSlodat(namelodat), sl));
}
int PlayerPrefsController::getSlodat(const std::string& namelodat) const {
    return store().getInt(namelodat + "slodat");
}

}  // namespace lm
