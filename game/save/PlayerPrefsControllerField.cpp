/*
 * Stores the state of each plot's crop as separate rows, addressed by plot group and plot number
 * through keptKey. Planting writes the occupied flag, the crop id and the start time together;
 * removal drops the flag alone. The tuoinuoc, caylllon, timecayllheo and cayheo rows change only
 * through their own setters, so a caller that replants or clears a plot has to reset them itself.
 * Flag getters count any value above 0 as set.
 */
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/core/Countdown.h"
#include "game/save/KeptKey.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

void PlayerPrefsController::adSlOdatkhoa(const std::string& namelodat, int sl) {
    // Adds to the stored count instead of replacing it, and a negative sl lowers it: 5 with sl -1
    // becomes 4.
    store().setInt(namelodat + "slodatkhoa", getSlodatkhoa(namelodat) + sl);
}

int PlayerPrefsController::getSlodatkhoa(const std::string& namelodat) const {
    return store().getInt(namelodat + "slodatkhoa");
}

bool PlayerPrefsController::checkCayTrenodat(const std::string& loodat, int idOdat) const {
    return store().getInt(keptKey("odat", loodat, idOdat)) > 0;
}

int PlayerPrefsController::getIdcay(const std::string& loodat, int idOdat) const {
    return store().getInt(keptKey("odat", loodat, idOdat, "cay"));
}

void PlayerPrefsController::saveCayOdat(const std::string& loodat, int idOdat, int idCay) {
    // This flag alone decides checkCayTrenodat; a crop id without it does not count as a planted
    // plot.
    store().setInt(keptKey("odat", loodat, idOdat), 1);
    store().setInt(keptKey("odat", loodat, idOdat, "cay"), idCay);
    // Planting starts the clock at the current time, passed through Countdown::stored into the
    // form the integer row holds. A caller that needs another start calls setTimeStartCay
    // afterwards, since a call before this one would be overwritten.
    store().setInt(keptKey("timestartCay", loodat, idOdat), Countdown::stored(Countdown::now()));
}

void PlayerPrefsController::removeCayOdat(const std::string& loodat, int idOdat) {
    // The crop id and start time stay behind, so getIdcay can still return the removed crop. Ask
    // checkCayTrenodat first.
    store().setInt(keptKey("odat", loodat, idOdat), 0);
}

void PlayerPrefsController::setTimeStartCay(const std::string& loodat, int idOdat, int t) {
    store().setInt(keptKey("timestartCay", loodat, idOdat), t);
}

int PlayerPrefsController::getTimeStarCay(const std::string& loodat, int idOdat) const {
    return store().getInt(keptKey("timestartCay", loodat, idOdat));
}

void PlayerPrefsController::setTuoinuocCayll(const std::string& loodat, int idOdat, int value) {
    store().setInt(keptKey("tuoinuoc", loodat, idOdat), value);
}

bool PlayerPrefsController::getTuoinuocCayll(const std::string& loodat, int idOdat) const {
    return store().getInt(keptKey("tuoinuoc", loodat, idOdat)) > 0;
}

void PlayerPrefsController::setCayllLon(const std::string& loodat, int idOdat, int value) {
    store().setInt(keptKey("caylllon", loodat, idOdat), value);
}

bool PlayerPrefsController::getCayllLon(const std::string& loodat, int idOdat) const {
    return store().getInt(keptKey("caylllon", loodat, idOdat)) > 0;
}

void PlayerPrefsController::setTimeStartHeo(const std::string& loodat, int idOdat, int value) {
    // Kept apart from the timestartCay row, so stamping one time leaves the other as it was.
    store().setInt(keptKey("timecayllheo", loodat, idOdat), value);
}

int PlayerPrefsController::getTimeStartHeo(const std::string& loodat, int idOdat) const {
    return store().getInt(keptKey("timecayllheo", loodat, idOdat));
}

void PlayerPrefsController::setCayheo(const std::string& loodat, int idOdat, int value) {
    store().setInt(keptKey("cayheo", loodat, idOdat), value);
}

bool PlayerPrefsController::getCayheo(const std::string& loodat, int idOdat) const {
    return store().getInt(keptKey("cayheo", loodat, idOdat)) > 0;
}

}  // namespace lm
