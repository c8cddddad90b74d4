#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "game/core/Countdown.h"
#include "game/field/SpeedUpTarget.h"
#include "game/surroundings/GiengRules.h"

namespace lark {
class GameObject;
}

namespace lm {

// The well: fills with its product on the wall clock, shows a bubble when full, gives two units (four with
// luck) when collected, and starts over at once.
class GiengController : public SpeedUpTarget {
public:
    int idgieng = 0;
    int idSp = 0;
    int levelUnlock = 0;
    Trangthai trangthai = Trangthai::phattrien;
    int timeDachay = 0, timeClock = 0, timeStart = 0;
    lark::Prefab objChothuhoach;
    float mouseTime = 0;
    lark::Vec2 vitricu;
    lark::Handle<lark::GameObject> objchothuhoach;
    bool checkThuhoach = true;
    // Set by placement from its MoveObj when the well was just bought: its first cycle starts now.
    bool checkInstanceObj = false;

    void start() override;
    // The cycle advances here, from the stored stamp.
    void update() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;

    void ptGieng();
    // One countdown step: shows the bubble when the cycle is over.
    void chayPtGieng();
    void thuhoach();
    // The gift of a collection, recorded at once with the next cycle's stamp; a second later a lucky
    // draw gives as much again, and the next cycle shows 1.5 s after the collection.
    void delayRandomItem();
    void sinhObjChothuhoach();
    int getKcpt() override;
    void buyKcpt() override;
    void speedTime() override;
    void changePosition(int idluoicu, int idluoimoi);

    // The full cycle: the catalogue time of the product.
    int cycleTime() const;

private:
    void yield();
    GiengRules rules() const;
    Countdown countdown_;
    double luckAt_ = -1;       // game time of the draw for a second gift
    double nextCycleAt_ = -1;  // game time at which the collected well shows its next cycle
};

}  // namespace lm
