#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Coroutine.h"
#include "game/content/ItemOrder.h"

namespace lm {

// The one way into the save store: every read and write of the farm's persistent state goes through here.
class PlayerPrefsController : public lark::Behaviour {
public:
    static inline lark::Handle<PlayerPrefsController> instance;

    bool runcheck = false;

    // What the farm's hub lends the facade, set by the hub while it lives: the display refresh, the level-up
    // step, the experience target of a level, a floating message, a notice kept until read and the
    // catalogue's bounds. Without a hub the facade keeps to the store alone.
    struct Host {
        std::function<void()> loadUIMain;
        std::function<void()> levelUp;
        std::function<int(int level)> targetExp;
        std::function<void(const std::string&)> showText;
        // A notice that stays on screen until read; false where there is no screen for it.
        std::function<bool(const std::string&)> showNotice;
        std::function<int()> idCua;          // the first special item, -1 while there is no catalogue
        std::function<int()> catalogueSize;  // 0 while there is no catalogue
    };
    static inline Host host;

    // "Stock changed": every addKho and removeVpKho within 5 s of the first is told once, 5 s after it, after
    // the frame. The order board and the achievement list listen; a listener is known by the number listen
    // gives until it stops listening.
    static int listenStockChanged(std::function<void()> listener);
    static void stopListeningStockChanged(int id);
    // Runs in the re-check after stock changes, after the listeners.
    std::function<void()> checkOrderHook;
    int checksRun = 0;  // re-checks completed since the scene loaded

    void awake() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    // Tells the player, once per cause, what the save store reported.
    void update() override;
    int noticesShown = 0;
    std::string lastNotice;
    static std::string noticeText(const lark::StoreNotice& notice);

    static lark::KeyValueStore& store();
    // Coins and level as another copy of the save holds them (a backup in the list).
    static int coinIn(const lark::KeyValueStore& save);
    static int levelIn(const lark::KeyValueStore& save);
    // More than a finished tutorial leaves (level 3, a feed mill and a chicken pen, one plot opened): such a
    // farm is never wiped, granted the first run again or put back in the tutorial, whatever its markers say.
    static bool playedBeyondTutorial(const lark::KeyValueStore& save);
    // The start repaired a marker row of a played farm (a copy of the save was kept first).
    bool markersRepaired = false;
    bool markerNoticeShown = false;

    // Wallet.
    int getCoin() const;
    void addCoin(int c);
    void exceptCoin(int c);
    int getDiamod() const;
    void addDiamod(int d);
    void exceptDiamod(int d);
    int getGem() const;
    void addGem(int g);
    void exceptGem(int g);

    // Experience and level. A stored level outside 0..maxLevel reads as the nearest valid level.
    int getExp() const;
    void setExp(int e);
    void addExp(int e);
    int getLevel() const;
    void setLevel(int lv);
    void levelUp();

    // Warehouse stock and achievement counters. A negative stored quantity reads as 0.
    static int stockIn(const lark::KeyValueStore& save, int idvp);
    int getVpKho(int idvp) const;
    void addKho(int idvp, int sl);
    void removeVpKho(int idvp, int sl);
    int getVpThanhtich(int idvp) const;
    void removeVpThanhtich(int idvp);
    void nhanThanhtich(int id, int value);
    int getThanhtich(int id) const;
    // The same keys on any store, for the achievement counters' rules.
    static int vpThanhtichIn(const lark::KeyValueStore& save, int idvp);
    static void removeVpThanhtich(lark::KeyValueStore& save, int idvp);
    static void nhanThanhtich(lark::KeyValueStore& save, int id, int value);
    static int thanhtichIn(const lark::KeyValueStore& save, int id);

    // First run and tutorial.
    void setFirstApp();
    bool getFirstApp() const;
    void setHuongdan(int v);
    bool checkHuongdan() const;
    void setBuocHuongdan(int v);
    int getBuocHuongdan() const;
    void setThoatHD(int v);
    bool getThoatHD() const;
    void setChat(int v);
    int getChat() const;
    static bool tutCompleted();
    // A marker row that exists and is not a plain 0, readable or not.
    static bool markerPresent(const std::string& name);

    // Settings: name is "music" or "sound".
    void setVolume(const std::string& name, float vl);
    float getVolume(const std::string& name) const;

    // Daily reward.
    void setDayGame(int day, int month, int year);
    int getDayGame(int month, int year) const;
    void setDayDaNhan(int ngay, int value);
    bool checkDayDaNhan(int ngay) const;
    void setDayNextThuongngay(int idbtn);
    int getDayNextThuongngay() const;
    // The same keys on any store, for the daily calendar's rules. A next slot outside 0..6 reads as 0.
    static void setDayGame(lark::KeyValueStore& save, int day, int month, int year);
    static int dayGameIn(const lark::KeyValueStore& save, int month, int year);
    static void setDayDaNhan(lark::KeyValueStore& save, int ngay, int value);
    static bool dayDaNhanIn(const lark::KeyValueStore& save, int ngay);
    static void setDayNextThuongngay(lark::KeyValueStore& save, int idbtn);
    static int dayNextThuongngayIn(const lark::KeyValueStore& save);

    // Plot counts per plot group.
    void setSlOdat(const std::string& namelodat, int sl);
    void adSlOdat(const std::string& namelodat, int sl);
    int getSlodat(const std::string& namelodat) const;

    // field keys
    // Plots and their crops, keyed by plot group and plot number; the tree flags read 0 on other plots.
    void adSlOdatkhoa(const std::string& namelodat, int sl);
    int getSlodatkhoa(const std::string& namelodat) const;
    bool checkCayTrenodat(const std::string& loodat, int idOdat) const;
    int getIdcay(const std::string& loodat, int idOdat) const;
    void saveCayOdat(const std::string& loodat, int idOdat, int idCay);
    void removeCayOdat(const std::string& loodat, int idOdat);
    void setTimeStartCay(const std::string& loodat, int idOdat, int t);
    int getTimeStarCay(const std::string& loodat, int idOdat) const;
    void setTuoinuocCayll(const std::string& loodat, int idOdat, int value);
    bool getTuoinuocCayll(const std::string& loodat, int idOdat) const;
    void setCayllLon(const std::string& loodat, int idOdat, int value);
    bool getCayllLon(const std::string& loodat, int idOdat) const;
    void setTimeStartHeo(const std::string& loodat, int idOdat, int value);
    int getTimeStartHeo(const std::string& loodat, int idOdat) const;
    void setCayheo(const std::string& loodat, int idOdat, int value);
    bool getCayheo(const std::string& loodat, int idOdat) const;
    // end field keys

    // placement keys
    // What stands on each grid cell, which building kinds were bought and where their next copy unlocks.
    void setObjLuoi(int idluoi, int value);
    bool getObjLuoi(int idluoi) const;
    std::string getTagObjLuoi(int idluoi) const;
    int getIdObjLuoi(int idluoi) const;
    float getRotationLuoi(int idluoi) const;
    void saveObjLuoi(const std::string& nameObj, int idobj, float rotation, int idluoi);
    void removeObjLuoi(int idluoi);
    void setBuildingObj(const std::string& name, int id, int value);
    bool getBuildingObj(const std::string& name, int id) const;
    void setLevelUnlockObj(const std::string& name, int id, int sl);
    int getLevelUnlockObj(const std::string& name, int id) const;
    void landauxaychuong(const std::string& objname, int value);
    bool getLandauxaychuong(const std::string& objname) const;
    // end placement keys

    // livestock keys
    // Animals keyed by the pen's grid cell and their number in the pen; pets by their shop number.
    void setTimeStartConvat(int idLuoi, int idConvat, int t);
    int getTimeStartConvat(int idLuoi, int idConvat) const;
    void setChoan(int idLuoi, int idConvat, int i);
    int getChoan(int idLuoi, int idConvat) const;
    void setBuyPets(int id);
    bool getBuyPets(int id) const;
    void setPetsShow(int value);
    bool getPetsShow() const;
    void setPets(int id);
    int getPets() const;
    void setTimeStartPets(int id, int t);
    int getTimeStarPets(int id) const;
    void setTTPets(int id, const std::string& tt);
    std::string getTTPets(int id) const;
    // end livestock keys

    // surroundings keys
    // The well under its grid cell, cleared debris by area and piece, the balloon's stamp and waiting flag.
    void setTimeStarGieng(int id, int value);
    int getTimeStarGieng(int id) const;
    void xoarac(int idmap, int idrac);
    bool getXoarac(int idmap, int idrac) const;
    void setTimeStartKhicau(int t);
    int getTimeStarKhicau() const;
    void setChonhanKC(int vl);
    bool getChonhanKC() const;
    // end surroundings keys

    // production keys: defined in game/save/PlayerPrefsControllerProduction.cpp
    // Factory queues, finished goods and bought slots, keyed by factory tag and factory number. Both
    // four-entry lists stay packed: the goods first, 0 in every free entry after them.
    void addListVp(const std::string& objtag, int idNhamay, int idsp);
    std::vector<int> getListMake(const std::string& objtag, int idNhamay) const;
    void removeListMake(const std::string& objtag, int idNhamay, int count);
    void setTimeStartSanpham(const std::string& objtag, int idnhamay, int time);
    int getTimeStartSP(const std::string& objtag, int idnhamay) const;
    void setThuhoach(const std::string& objtag, int idNhamay, int idsp);
    std::vector<int> getListThuhoach(const std::string& objtag, int idNhamay) const;
    void newListThuhoach(const std::string& objtag, int idNhamay);
    void removeItemListThuhoach(const std::string& objtag, int idNhamay, int idPos);
    void themOsx(const std::string& objtag, int idnhamay, int idO, int value);
    int getOsx(const std::string& objtag, int idnhamay, int idO) const;
    // Factory numbering: how many factories of a shop entry were placed, and the number on a grid cell.
    void addIdNha(const std::string& name);
    int getIdNha(const std::string& name) const;
    void saveIdNhamayLuoi(int idluoi, int idnhamay);
    int getIdNhamayLuoi(int idluoi) const;
    // end production keys

    // trade keys: defined in game/save/PlayerPrefsControllerTrade.cpp
    // The six orders of the board: "order" + o lines, line j's item and quantity, the fixed experience. The
    // board's rules (game/trade/OrderBoard) read and write them through these, on any store.
    static int orderLinesIn(const lark::KeyValueStore& save, int o);
    static void setOrderLines(lark::KeyValueStore& save, int o, int lines);
    static ItemOrder orderLineIn(const lark::KeyValueStore& save, int o, int j);
    static void setOrderLine(lark::KeyValueStore& save, int o, int j, const ItemOrder& line);
    static int orderExpIn(const lark::KeyValueStore& save, int o);
    static void setOrderExp(lark::KeyValueStore& save, int o, int exp);
    // The order's giver, stored as its index + 1; 0 while none was drawn.
    static int orderGiverIn(const lark::KeyValueStore& save, int o);
    static void setOrderGiver(lark::KeyValueStore& save, int o, int giver);
    // end trade keys

    lark::Task delayCheckOrder();

private:
    void scheduleCheck();
    // Counts a present marker as set and writes it back as 1; false when it is unset.
    static bool keepMarker(const std::string& name);
    void repairMarker(const std::string& name, int value);
    static void refreshDisplay();
    // The catalogue's first special item, or -1 while no hub holds a catalogue.
    static int idCuaOfHost();
    static bool validItem(int idvp, const char* operation);
};

// The farm scene's save facade, or null outside the farm scene.
inline PlayerPrefsController* prefs() {
    return PlayerPrefsController::instance.get();
}

}  // namespace lm
