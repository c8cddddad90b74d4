/*
 * Stores the well's time per grid cell, cleared debris per area and piece, and the balloon's time
 * and waiting flag, each as an integer row read straight from the store.
 */
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void PlayerPrefsController::setTimeStarGieng(int id, int value) {
    store().setInt("gieng" + std::to_string(id), value);
}

int PlayerPrefsController::getTimeStarGieng(int id) const {
    return store().getInt("gieng" + std::to_string(id));
}

void PlayerPrefsController::xoarac(int idmap, int idrac) {
    // Clearing is one-way through these methods, as only 1 is ever written. Area 2, piece 7 uses
    // the key "xoarac27".
    store().setInt("xoarac" + std::to_string(idmap) + std::to_string(idrac), 1);
}

bool PlayerPrefsController::getXoarac(int idmap, int idrac) const {
    return store().getInt("xoarac" + std::to_string(idmap) + std::to_string(idrac)) > 0;
}

void PlayerPrefsController::setTimeStartKhicau(int t) {
    store().setInt("timestartKhicau", t);
}

int PlayerPrefsController::getTimeStarKhicau() const {
    return store().getInt("timestartKhicau");
}

void PlayerPrefsController::setChonhanKC(int vl) {
    store().setInt("chonhankhicau", vl);
}

bool PlayerPrefsController::getChonhanKC() const {
    return store().getInt("chonhankhicau") > 0;
}

}  // namespace lm
