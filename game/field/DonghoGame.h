#pragma once
#include <cstdint>
#include <string>
#include "game/core/Countdown.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/time/Coroutine.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

// The time-left popup's panel: counts the remaining time down on its own, shows the diamond price and the
// growth pills owned, and passes its two buttons on to the hub.
class DonghoGame : public lark::Behaviour {
public:
    lark::Handle<lark::Text> txtTitle;      // what is being timed
    lark::Handle<lark::Text> txtTime;       // time left
    lark::Handle<lark::Text> txtKcpt;       // diamond price
    lark::Handle<lark::Text> txtSpeedTime;  // growth pills held
    lark::Handle<lark::Image> imgLoad;      // the bar of time run
    std::int64_t timeCay = 0;               // the full cycle, seconds
    std::int64_t time = 0;                  // seconds left, as shown
    Countdown shown;                        // the time shown, from the moment the popup opened
    bool khoa = false;                      // a purchase is being handled

    void start() override;
    void describe(nlohmann::json& out) const override;

    void _Dem(std::int64_t timeLife);
    lark::Task demthoigian();
    static float getPercen(std::int64_t total, std::int64_t remaining);
    // 3725 gives "1h2m5s", 65 gives "1m5s", 59 gives "59s".
    static std::string formatTime(std::int64_t seconds);
    void tat();
    void _btnBuyClick();
    void _btnSpeedTimeClick();

private:
    lark::Task delayTat();
    void showStep();
};

}  // namespace lm
