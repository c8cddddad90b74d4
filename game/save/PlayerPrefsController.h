#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Coroutine.h"

namespace lm {

// The one way into the save store: every read and write of the farm's persistent state goes through here.
class PlayerPrefsController : public lark::Behaviour {
public:
    static inline lark::Handle<PlayerPrefsController> instance;

    bool runcheck = false;
    std::vector<int> listIdvp;
    std::vector<std::string> listNameV;
    std::vector<std::string> listNameE;

    // Set by the order board when it starts: the re-check after stock changes asks it which orders can now
    // be delivered, before the hub rebuilds the achievement list.
    std::function<void()> checkOrderHook;
    int checksRun = 0;  // re-checks completed since the scene loaded

    PlayerPrefsController();
    void awake() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    // Tells the player, once per cause, what the save store reported.
    void update() override;
    int noticesShown = 0;
    std::string lastNotice;
    static std::string noticeText(lark::StoreNotice::Cause cause);

    static lark::KeyValueStore& store();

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
    int getVpKho(int idvp) const;
    void addKho(int idvp, int sl);
    void removeVpKho(int idvp, int sl);
    int getVpThanhtich(int idvp) const;
    void removeVpThanhtich(int idvp);
    void nhanThanhtich(int id, int value);
    int getThanhtich(int id) const;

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

    // The first order board; the generator arrives with the order board.
    void newListOrder();

    lark::Task delayCheckOrder();

private:
    void scheduleCheck();
    // Counts a present marker as set and writes it back as 1; false when it is unset.
    static bool keepMarker(const std::string& name);
    static void refreshDisplay();
    // The catalogue's first special item, or -1 while no hub holds a catalogue.
    static int idCuaOfHub();
    static bool validItem(int idvp, const char* operation);
};

}  // namespace lm
