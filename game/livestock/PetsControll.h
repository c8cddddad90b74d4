#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/Countdown.h"

namespace lark {
class AudioSource;
class GameObject;
}  // namespace lark

namespace lm {

// The farm's pet: runs a gift cycle of its own on the wall clock and, when tapped with its marker up, gives
// growth pills by its kind.
class PetsControll : public lark::Behaviour {
public:
    int idconvat = 0;
    int timept = 0;
    lark::Handle<lark::GameObject> objChothuhoach;
    bool checkInstance = false;
    Trangthai trangthai = Trangthai::null;
    int timeDachay = 0, timeClock = 0, timeStart = 0;
    lark::Handle<lark::AudioSource> audioSource;
    lark::Vec2 vitricu;
    float mouseTime = 0;

    void start() override;
    // The cycle advances here, from the stored stamp.
    void update() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;

    void ptGieng();
    // One countdown step: shows the marker when the cycle is over.
    void chayPtGieng();
    void playSoundDV();
    void thuhoach();
    // The gift, given and recorded at once with the next cycle's stamp; the cycle shows 0.5 s later.
    void delayRandomItem();
    void getRewars();

    // Growth pills a collection gives for a pet kind.
    static int rewardOf(int idconvat);

private:
    Countdown countdown_;
    double nextCycleAt_ = -1;  // game time at which the collected pet shows its next cycle
    bool counting_ = false;
    lark::Vec3 position() const;
};

}  // namespace lm
