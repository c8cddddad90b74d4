#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/core/Countdown.h"

namespace lark {
class Clock;
}

namespace lm {

class PlayerPrefsController;

// The rules of one factory's production, apart from any scene object: its stored queue of up to four goods
// with the head's start stamp, and its list of up to four finished goods. A finished good that finds the
// list full stays at the head (held) until a collection makes room; it is then recorded finished and the
// next good starts at that moment.
class FactoryQueue {
public:
    static constexpr int maxGoods = 4;
    using TimeOf = std::function<int(int idsp)>;

    FactoryQueue(PlayerPrefsController& store, const lark::Clock& clock, std::string tag, int idLuoi,
                 TimeOf timeptOf);

    std::vector<int> listMake() const;
    std::vector<int> listThuhoach() const;
    // The good at the head; an idle factory's countdown is empty.
    Countdown head() const;
    bool headHeld() const;

    struct CatchUp {
        std::vector<int> finished;  // in the order they were made
        bool held = false;
    };
    // Every good whose end has passed since the stored stamp is finished, each dated from the end of the
    // one before, as long as the finished list has room.
    CatchUp catchUp();
    // The head good is finished now: to the finished list, and the next good starts now. False, with
    // nothing changed, when the list is full (the good is then held) or the queue is empty.
    bool finishHead();
    // A collection made room: a held good is recorded finished and the next one starts now.
    bool releaseHeld();
    // A good was queued on an idle factory: it starts now.
    void startIfIdle();
    // Diamonds paid: the head good is due at once (stored start 0).
    void speedUp();
    // Takes the finished good shown at `id` (the last one when fewer wait) out of the list; 0 when none.
    int thuhoach(int id);

private:
    std::int64_t now() const;
    PlayerPrefsController& store_;
    const lark::Clock& clock_;
    std::string tag_;
    int idLuoi_;
    TimeOf timeptOf_;
};

}  // namespace lm
