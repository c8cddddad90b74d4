#include <charconv>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

// Built in one kept buffer: growing plots read their keys every second, and a new string each time would
// allocate in those frames. The key holds only until the next call; the store copies what it keeps.
const std::string& plotKey(const char* prefix, const std::string& loodat, int idOdat,
                           const char* suffix = "") {
    thread_local std::string key;
    char number[16];
    auto end = std::to_chars(number, number + sizeof number, idOdat).ptr;
    key.assign(prefix);
    key += loodat;
    key.append(number, end);
    key += suffix;
    return key;
}

}  // namespace

void PlayerPrefsController::adSlOdatkhoa(const std::string& namelodat, int sl) {
    store().setInt(namelodat + "slodatkhoa", getSlodatkhoa(namelodat) + sl);
}

int PlayerPrefsController::getSlodatkhoa(const std::string& namelodat) const {
    return store().getInt(namelodat + "slodatkhoa");
}

bool PlayerPrefsController::checkCayTrenodat(const std::string& loodat, int idOdat) const {
    return store().getInt(plotKey("odat", loodat, idOdat)) > 0;
}

int PlayerPrefsController::getIdcay(const std::string& loodat, int idOdat) const {
    return store().getInt(plotKey("odat", loodat, idOdat, "cay"));
}

void PlayerPrefsController::saveCayOdat(const std::string& loodat, int idOdat, int idCay) {
    store().setInt(plotKey("odat", loodat, idOdat), 1);
    store().setInt(plotKey("odat", loodat, idOdat, "cay"), idCay);
    store().setInt(plotKey("timestartCay", loodat, idOdat), Until::timeNow());
}

void PlayerPrefsController::removeCayOdat(const std::string& loodat, int idOdat) {
    store().setInt(plotKey("odat", loodat, idOdat), 0);
}

void PlayerPrefsController::setTimeStartCay(const std::string& loodat, int idOdat, int t) {
    store().setInt(plotKey("timestartCay", loodat, idOdat), t);
}

int PlayerPrefsController::getTimeStarCay(const std::string& loodat, int idOdat) const {
    return store().getInt(plotKey("timestartCay", loodat, idOdat));
}

void PlayerPrefsController::setTuoinuocCayll(const std::string& loodat, int idOdat, int value) {
    store().setInt(plotKey("tuoinuoc", loodat, idOdat), value);
}

bool PlayerPrefsController::getTuoinuocCayll(const std::string& loodat, int idOdat) const {
    return store().getInt(plotKey("tuoinuoc", loodat, idOdat)) > 0;
}

void PlayerPrefsController::setCayllLon(const std::string& loodat, int idOdat, int value) {
    store().setInt(plotKey("caylllon", loodat, idOdat), value);
}

bool PlayerPrefsController::getCayllLon(const std::string& loodat, int idOdat) const {
    return store().getInt(plotKey("caylllon", loodat, idOdat)) > 0;
}

void PlayerPrefsController::setTimeStartHeo(const std::string& loodat, int idOdat, int value) {
    store().setInt(plotKey("timecayllheo", loodat, idOdat), value);
}

int PlayerPrefsController::getTimeStartHeo(const std::string& loodat, int idOdat) const {
    return store().getInt(plotKey("timecayllheo", loodat, idOdat));
}

void PlayerPrefsController::setCayheo(const std::string& loodat, int idOdat, int value) {
    store().setInt(plotKey("cayheo", loodat, idOdat), value);
}

bool PlayerPrefsController::getCayheo(const std::string& loodat, int idOdat) const {
    return store().getInt(plotKey("cayheo", loodat, idOdat)) > 0;
}

}  // namespace lm
