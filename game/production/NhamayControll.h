#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/core/Countdown.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

class FactoryQueue;
class LoadDialogNhamay;
struct NongSan;

// A placed factory: its production queue of up to four goods on the wall clock, the finished goods waiting
// to be collected, and the ready bubble over it while they wait. Factories of one kind share one panel of
// the factory dialog; only the factory the dialog is bound to draws into it.
class NhamayControll : public lark::Behaviour {
public:
    static constexpr int maxGoods = 4;  // queue entries and finished-goods entries

    int idLuoi = 0;  // the factory number among factories of its tag
    int levelUnlock = 0;
    int idPanelNhamay = 0;
    lark::Prefab objChothuhoach;
    lark::Handle<LoadDialogNhamay> panelSX;
    lark::Handle<lark::GameObject> objMake;  // the panel's head display
    std::array<lark::Handle<lark::GameObject>, 3> btnLock;
    lark::Handle<lark::Text> txtTime, txtDiamod;
    lark::Handle<lark::Image> icon, imgLoad;
    lark::Handle<lark::GameObject> objTimeLoad, btnBuy;
    std::vector<int> listMake;
    std::vector<int> listthuhoach;
    std::vector<int> vpDahoanthanh;
    int idSP = 0;
    int timeSP = 0;
    int timeClock = 0;
    int timeStart = 0;
    int timeDachay = 0;
    Trangthai trangthai = Trangthai::null;
    lark::Handle<lark::GameObject> objchothuhoach;
    bool checkThuhoach = true;
    float mouseTime = 0;
    lark::Vec2 vitricu;

    void start() override;
    void onDisable() override;
    // The head good's countdown advances here, from the stored stamp.
    void update() override;
    void onMouseDown() override;
    void onMouseUp() override;
    void describe(nlohmann::json& out) const override;

    // The factory's tag, which with idLuoi addresses its stored state.
    const std::string& tagNhamay() const;

    // Catches the queue up from the stored start stamp, then draws the head and the waiting goods.
    void loadListMake();
    void sinhthuhoach(int g);
    void ptSanpham(int idsp);
    // One countdown step: finishes the head good when its time is up, and the next ones due.
    void chayPtSP(int id);
    void loadNextItemMake();
    // After the dialog appended a good to the stored queue: starts it on an idle factory, else shows ic.
    void checkMake(const std::string& ic);
    void sinhObjChothuhoach();
    int getKcpt();
    void btnBuyKcpt();
    void thuhoach(int id);
    void thuhoach();
    lark::Task handOut(int count);
    void changeNhamay(int idluoicu, int idluoimoi);
    static std::string getFormatTime(int time);

    // True while a finished good waits at the head because four finished goods already wait.
    bool headHeld() const { return held_; }
    bool countdownRunning() const { return ticking_; }
    bool handingOut() const { return handingOut_; }

private:
    FactoryQueue queue() const;
    bool drawsPanel() const;
    void locatePanel();
    void openDialog();
    void showHead(bool on);
    // The slots' pictures and drop colliders for the waiting goods (queue entries 1 to 3).
    void drawWaitingGoods();
    // The head good is finished: to the finished list, or held when that list is full. True when the
    // next good went into production.
    bool finishHead();
    // A collection freed room: a held head moves to the finished list and the next good starts now.
    void releaseHeld();
    // Its stored part alone: the held good to the finished list and the next good's stamp now.
    bool releaseHeldRecord();
    int remainingOfHead() const;
    int unitsOf(int idsp) const;
    const NongSan* record(int idsp) const;
    void setRun(bool on);
    lark::Vec3 position() const;

    void startCountdown();
    void stopCountdown();

    bool held_ = false;
    bool handingOut_ = false;
    bool ticking_ = false;
    std::int64_t steppedAt_ = 0;  // the wall-clock second of the last countdown step
};

}  // namespace lm
