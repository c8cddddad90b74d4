/*
 * Decides when the next balloon may come, from one stored stamp and the clock. sinhKhicau must be
 * called at each appearance, or the delay would keep counting from an earlier balloon.
 */
#include "game/surroundings/KhicauSchedule.h"

#include "game/save/PlayerPrefsController.h"

namespace lm {

Countdown KhicauSchedule::countdown(int timeDelayKhicau) const {
    return Countdown(store_.getTimeStarKhicau(), timeDelayKhicau);
}

bool KhicauSchedule::chonhan() const {
    return store_.getChonhanKC();
}

bool KhicauSchedule::due(int timeDelayKhicau, bool balloonInSky) const {
    return !balloonInSky && countdown(timeDelayKhicau).finished(Countdown::stampAt(clock_));
}

void KhicauSchedule::sinhKhicau() {
    store_.setTimeStartKhicau(Countdown::stored(Countdown::stampAt(clock_)));
}

}  // namespace lm
