/*
 * Works a factory's queue through the store: goods being made wait in one list, finished ones in
 * another of at most maxGoods. Only the head has a start stamp, so each change of head must also
 * set the stamp for the next good. catchUp settles the time that has passed, finishHead ends the
 * head early, and releaseHeld moves on a finished good that had no room.
 */
#include "game/production/FactoryQueue.h"

#include <utility>

#include "game/save/PlayerPrefsController.h"

namespace lm {

FactoryQueue::FactoryQueue(PlayerPrefsController& store, const lark::Clock& clock, std::string tag,
                           int idLuoi, TimeOf timeptOf)
    : store_(store), clock_(clock), tag_(std::move(tag)), idLuoi_(idLuoi), timeptOf_(std::move(timeptOf)) {}

std::int64_t FactoryQueue::now() const {
    return Countdown::stampAt(clock_);
}

std::vector<int> FactoryQueue::listMake() const {
    return store_.getListMake(tag_, idLuoi_);
}

std::vector<int> FactoryQueue::listThuhoach() const {
    return store_.getListThuhoach(tag_, idLuoi_);
}

Countdown FactoryQueue::head() const {
    std::vector<int> q = listMake();
    if (q.empty()) return {};
    // Without a timeptOf_ a good takes no time.
    return Countdown(store_.getTimeStartSP(tag_, idLuoi_), timeptOf_ ? timeptOf_(q.front()) : 0);
}

bool FactoryQueue::headHeld() const {
    return !listMake().empty() && head().finished(now()) &&
           static_cast<int>(listThuhoach().size()) >= maxGoods;
}

FactoryQueue::CatchUp FactoryQueue::catchUp() {
    CatchUp out;
    std::vector<int> q = listMake();
    std::int64_t at = now();
    std::int64_t t = store_.getTimeStartSP(tag_, idLuoi_);
    // The min keeps the unsigned subtraction from wrapping when the list is already over the
    // limit.
    std::size_t room = maxGoods - std::min<std::size_t>(maxGoods, listThuhoach().size());
    for (int g : q) {
        // Each good starts where the one before it ended. With 60 s goods, a stamp of 1000 and the
        // clock at 1130, two finish at 1060 and 1120, and the third keeps 1120 as its start.
        Countdown c(t, timeptOf_ ? timeptOf_(g) : 0);
        if (!c.finished(at)) break;
        if (out.finished.size() >= room) {
            // The finished good stays at the head with its old stamp until releaseHeld finds room.
            out.held = true;
            break;
        }
        // A start ahead of the clock counts as due; the next good then starts now.
        t = c.start() <= at ? c.end() : at;
        out.finished.push_back(g);
        store_.setThuhoach(tag_, idLuoi_, g);
        store_.removeListMake(tag_, idLuoi_, static_cast<int>(listMake().size()));
        store_.setTimeStartSanpham(tag_, idLuoi_, Countdown::stored(t));
    }
    return out;
}

bool FactoryQueue::finishHead() {
    std::vector<int> q = listMake();
    // Does not check the time, so a caller that wants only finished goods tests that first, as
    // releaseHeld does.
    if (q.empty() || static_cast<int>(listThuhoach().size()) >= maxGoods) return false;
    store_.setThuhoach(tag_, idLuoi_, q.front());
    store_.removeListMake(tag_, idLuoi_, static_cast<int>(q.size()));
    if (q.size() > 1) store_.setTimeStartSanpham(tag_, idLuoi_, Countdown::stored(now()));
    return true;
}

bool FactoryQueue::releaseHeld() {
    std::vector<int> q = listMake();
    if (q.empty() || !head().finished(now())) return false;
    if (!finishHead()) return false;
    // The factory stood still while the good waited, so the next good starts now, not at its end.
    store_.setTimeStartSanpham(tag_, idLuoi_, Countdown::stored(now()));
    return true;
}

void FactoryQueue::startIfIdle() {
    // Meant to run after a good is queued: a length of 1 means it is the head, while a longer
    // queue keeps the running head's stamp.
    if (listMake().size() == 1) store_.setTimeStartSanpham(tag_, idLuoi_, Countdown::stored(now()));
}

void FactoryQueue::speedUp() {
    store_.setTimeStartSanpham(tag_, idLuoi_, 0);
}

int FactoryQueue::thuhoach(int id) {
    std::vector<int> done = listThuhoach();
    int n = static_cast<int>(done.size());
    if (n == 0 || id < 0) return 0;
    // A position past the end takes the last good: with 3 waiting, id 5 becomes 2.
    int pos = id < n ? id : n - 1;
    store_.removeItemListThuhoach(tag_, idLuoi_, pos);
    return done[pos];
}

}  // namespace lm
