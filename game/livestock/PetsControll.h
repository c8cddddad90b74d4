#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/time/Coroutine.h"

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
    std::string trangthai = "null";
    int timeDachay = 0, timeClock = 0, timeStart = 0;
    lark::Handle<lark::AudioSource> audioSource;
    lark::Vec2 vitricu;
    float mouseTime = 0;

    void start() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;

    void ptGieng();
    lark::Task chayPtGieng();
    void playSoundDV();
    void thuhoach();
    lark::Task delayRandomItem();
    void getRewars();

    // Growth pills a collection gives for a pet kind.
    static int rewardOf(int idconvat);

private:
    lark::CoroutineHandle countdown_;
    lark::Vec3 position() const;
};

}  // namespace lm
