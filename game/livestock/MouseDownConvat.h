#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/Countdown.h"
#include "game/field/SpeedUpTarget.h"
#include "game/livestock/ChuongRules.h"

namespace lark {
class GameObject;
class SkeletonAnimation;
}  // namespace lark

namespace lm {

class ChuongController;

// An animal in a pen: hungry until a bag of its own feed is dragged over it, then producing on the wall
// clock, then waiting with its product until tapped.
class MouseDownConvat : public SpeedUpTarget {
public:
    int idLuoi = 0;
    std::string nameV, nameE;
    int idConvat = 0;
    int timept = 0;
    int kcpt = 0;
    std::string thucan;
    int idthucan = 0;
    std::string sanpham;
    int idSP = 0;
    lark::Handle<lark::GameObject> objhothuhoach;
    lark::Handle<ChuongController> chuongController;
    float mouseTime = 0;
    lark::Vec2 vitricu;
    lark::Handle<lark::GameObject> spThucan;
    Trangthai trangthai = Trangthai::null;
    int timeDachay = 0, timeClock = 0, timeStart = 0;
    bool checkThuhoach = false;
    bool checkShowText = false;
    lark::Handle<lark::SkeletonAnimation> skeleton;

    void start() override;
    // The countdown and the short waits advance here, from the stored stamp and the game's time, so an
    // animal hidden for a while (its pen being moved) is right again the frame it shows.
    void update() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;
    void onTriggerStay(lark::Collider2D& other) override;

    void loadConvat();
    void playSoundAnimal();
    void _choAn();
    void convatPt();
    // One countdown step: shows the product when its time is up.
    void chayPt();
    int getKcpt() override;
    void buyKcpt() override;
    void speedTime() override;
    void thuhoach();
    void delayTrangthai();
    void delayShowText();
    void changeConvat(int idluoicu, int idluoimoi);

    // The sound index of an animal's voice by its English name, or -1.
    static int soundOf(const std::string& nameE);

private:
    void setAnimation(const std::string& name);
    ChuongRules rules() const;
    Countdown countdown_;
    double hungryAt_ = -1;   // game time at which a collected animal takes food again
    double textUntil_ = -1;  // game time until which the missing-food message is not repeated
};

}  // namespace lm
