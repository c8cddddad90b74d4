/*
 * Keeps in the save store what stands on each grid cell, which building kinds were bought and at
 * what level their next copy unlocks. A cell is spread over four rows that share its number: an
 * occupied flag, a name, an id and a rotation. Saving fills all four, and removing clears the
 * flag, name and id. Nothing is cached, so every getter reads the store afresh.
 */
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {
std::string cell(const char* prefix, int idluoi) {
    return prefix + std::to_string(idluoi);
}
std::string kind(const std::string& name, int id) {
    return name + std::to_string(id);
}
}  // namespace

void PlayerPrefsController::setObjLuoi(int idluoi, int value) {
    store().setInt(cell("luoisinhvat", idluoi), value);
}

bool PlayerPrefsController::getObjLuoi(int idluoi) const {
    return store().getInt(cell("luoisinhvat", idluoi)) > 0;
}

std::string PlayerPrefsController::getTagObjLuoi(int idluoi) const {
    return store().getString(cell("luoinameobj", idluoi));
}

int PlayerPrefsController::getIdObjLuoi(int idluoi) const {
    return store().getInt(cell("luoiidobj", idluoi));
}

float PlayerPrefsController::getRotationLuoi(int idluoi) const {
    return store().getFloat(cell("luoirotationobj", idluoi));
}

void PlayerPrefsController::saveObjLuoi(const std::string& nameObj, int idobj, float rotation, int idluoi) {
    // The flag is a row of its own, and getObjLuoi looks at nothing else, so it has to be written
    // along with the description.
    setObjLuoi(idluoi, 1);
    store().setString(cell("luoinameobj", idluoi), nameObj);
    store().setInt(cell("luoiidobj", idluoi), idobj);
    store().setFloat(cell("luoirotationobj", idluoi), rotation);
}

void PlayerPrefsController::removeObjLuoi(int idluoi) {
    // The rotation row keeps its old value; the next saveObjLuoi on this cell overwrites it.
    setObjLuoi(idluoi, 0);
    store().setString(cell("luoinameobj", idluoi), "");
    store().setInt(cell("luoiidobj", idluoi), 0);
}

void PlayerPrefsController::setBuildingObj(const std::string& name, int id, int value) {
    store().setInt("building" + kind(name, id), value);
}

bool PlayerPrefsController::getBuildingObj(const std::string& name, int id) const {
    return store().getInt("building" + kind(name, id)) > 0;
}

void PlayerPrefsController::setLevelUnlockObj(const std::string& name, int id, int sl) {
    // The key is the bare name and number, so name "x" with id 3 uses "x3" here but "buildingx3"
    // for the bought flag.
    store().setInt(kind(name, id), sl);
}

int PlayerPrefsController::getLevelUnlockObj(const std::string& name, int id) const {
    return store().getInt(kind(name, id));
}

void PlayerPrefsController::landauxaychuong(const std::string& objname, int value) {
    store().setInt("landau" + objname, value);
}

bool PlayerPrefsController::getLandauxaychuong(const std::string& objname) const {
    // The test is inverted compared with the other flags: a stored 0 gives true and any other
    // value gives false.
    return store().getInt("landau" + objname) == 0;
}

}  // namespace lm
