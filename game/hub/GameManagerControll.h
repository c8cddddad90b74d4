#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/building/BuildingHub.h"
#include "game/core/Farm.h"
#include "game/field/FieldHub.h"
#include "game/livestock/LivestockHub.h"
#include "game/production/ProductionHub.h"
#include "game/surroundings/SurroundingsHub.h"
#include "game/trade/TradeHub.h"
#include "game/tutorial/TutorialHub.h"

namespace lark {
class Animator;
class Image;
class Text;
}  // namespace lark

namespace lm {

// The farm scene's hub: holds the scene's references, the catalogue and the experience table, runs the start
// of play, and offers every part of the game the same feedback, dialog and camera operations.
class GameManagerControll : public Farm,
                            public FieldHub,
                            public ProductionHub,
                            public TradeHub,
                            public TutorialHub,
                            public LivestockHub,
                            public SurroundingsHub,
                            public BuildingHub {
public:
    static inline lark::Handle<GameManagerControll> instance;

    lark::Handle<lark::GameObject> panelBongdem;  // the start curtain
    lark::Handle<lark::GameObject> dialogDaily;   // the daily reward dialog

    // Field: its operations are FieldHub's (game/field/FieldHub.cpp).

    // Livestock: its operations are LivestockHub's (game/livestock/LivestockHub.cpp).
    // Surroundings: its operations are SurroundingsHub's (game/surroundings/SurroundingsHub.cpp).

    // Core: defined in game/hub/GameManagerControll.cpp; the operations of every part are Farm's
    // (game/core/Farm.cpp).

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    // Start of play.
    void firstRunGrant();
    void loadPhanthuongngay();
    lark::Task delayShowThuongNgay();
    lark::Task setPref();
    lark::Task delayBongdem();
    // Developer aid: a fresh farm as the end of the tutorial and its confirmation leave it.
    void devFreshStartPastTutorial();

    // Experience and levels.
    void loadTargetExp();
    void levelUp();
    void LevelUp(int lv) override;

    // Feedback.
    void _sinhObjThuhoach(lark::GameObject* obj, int idsp, const std::string& nameObj) override;
    void sinhvatphamnhan(lark::Vec3 pos, const std::string& icon,
                         lark::Handle<lark::GameObject> posend) override;
    void loadUIMain() override;
    void loadFillExp();
    lark::Task delayFillExp();
    // The fraction of the current level's target the stored experience makes.
    float expFraction() const;

    // Dialogs.
    lark::Task delayCloseDialog(lark::Handle<lark::GameObject> dialogObj, bool checkShowpanel) override;

    // Tutorial: defined in game/hub/GameManagerControllTutorial.cpp; its state is TutorialHub.
    // Rebuilds the guidance of the stored step after a start (only when "thoathuongdan" asks for it).
    void loadThoatHD() override;
    // A hand of a kind at a point after 0.5 s, replacing the one shown; the second form follows tf.
    void sinhHand(int id, lark::Vec3 pos) override;
    void sinhHand(int id, lark::Vec3 pos, lark::GameObject* tf) override;
    lark::Task delaySinhHand(int id, lark::Vec3 pos, lark::Handle<lark::GameObject> tf, bool follow);
    // The sickle step's hand walks from the popup's tool across the ripe plots.
    void showToolDrag(lark::Vec3 pos);
    // Hides every interface hand, then shows hand id 1 s later.
    void activeHandMap(int id) override;
    lark::Task delayActiveHandMap(int id);
    // Stage openers.
    void huongdanthuhoachlua();
    void huongdanOrder() override;
    void huongdantrongcay() override;
    void huongdanmoodat() override;
    void huongdanxaynhamay() override;
    void huongdanclickdatnha() override;
    void huongdansanxuat() override;
    lark::Task delayHuongdanNhamay();
    lark::Task delayOrderBoard();
    // The order board's part of the order stage: camera to the board, the first order chosen, a hand.
    void orderBoardTutorial();
    // A hand at the object with this tag and the camera to it.
    void pointAtTagged(const std::string& tag) override;
    // The mentor.
    void showNVHD0();
    lark::Task delayShowBubble();
    // Whether the line of the mentor's counter is due at the current step.
    bool mentorDue() const;
    lark::Task delayMentor();
    // The end of the tutorial: the balloon tapped at the last step, or the mentor's last line.
    void endTutorial() override;
    // The plot of "Odat dat" with this number, or null.
    OdatControll* tutorialPlot(int idOdat) const override;

    // Rebuilds the achievement list (it also rebuilds itself when the stock changes).
    void checkthanhtich();

    // How many bar steps are running now (each refresh below the top level starts one).
    int fillStepsRunning() const { return fillSteps_; }

private:
    // Every part's current pointer: the hub while it lives, null after.
    static void setParts(GameManagerControll* hub);
    void setTouchCameraEnabled(bool on);
    int fillSteps_ = 0;
};

// The farm scene's hub, or null outside the farm scene.
inline GameManagerControll* hub() {
    return GameManagerControll::instance.get();
}

}  // namespace lm
