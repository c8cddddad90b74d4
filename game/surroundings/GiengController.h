#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/field/SpeedUpTarget.h"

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
    std::string trangthai = "phattrien";
    int timeDachay = 0, timeClock = 0, timeStart = 0;
    lark::Prefab objChothuhoach;
    float mouseTime = 0;
    lark::Vec2 vitricu;
    lark::Handle<lark::GameObject> objchothuhoach;
    bool checkThuhoach = true;
    // Set by placement from its MoveObj when the well was just bought: its first cycle starts now.
    bool checkInstanceObj = false;

    void start() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;

    void ptGieng();
    lark::Task chayPtGieng();
    void thuhoach();
    lark::Task delayRandomItem();
    void sinhObjChothuhoach();
    int getKcpt() override;
    void buyKcpt() override;
    void speedTime() override;
    void changePosition(int idluoicu, int idluoimoi);

    // The full cycle: the catalogue time of the product.
    int cycleTime() const;

private:
    void yield();
    void restartCountdown();
    lark::CoroutineHandle countdown_;
};

}  // namespace lm
