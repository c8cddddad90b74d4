/*
 * Saves times and counters for penned animals, and ownership, display and state for pets. Animal
 * rows are found by pen cell and animal number together, while pet rows use the shop number alone.
 * The pet choice and the show flag are single rows shared by all pets.
 */
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

std::string animalKey(const char* prefix, int idLuoi, int idConvat) {
    // The two numbers follow the prefix directly: cell 12 and animal 3 with "choan" give
    // "choan123".
    return prefix + std::to_string(idLuoi) + std::to_string(idConvat);
}

}  // namespace

void PlayerPrefsController::setTimeStartConvat(int idLuoi, int idConvat, int t) {
    store().setInt(animalKey("timeStartConvat", idLuoi, idConvat), t);
}

int PlayerPrefsController::getTimeStartConvat(int idLuoi, int idConvat) const {
    return store().getInt(animalKey("timeStartConvat", idLuoi, idConvat));
}

void PlayerPrefsController::setChoan(int idLuoi, int idConvat, int i) {
    store().setInt(animalKey("choan", idLuoi, idConvat), i);
}

int PlayerPrefsController::getChoan(int idLuoi, int idConvat) const {
    return store().getInt(animalKey("choan", idLuoi, idConvat));
}

void PlayerPrefsController::setBuyPets(int id) {
    // Ownership is one row per pet, such as "pets2", distinct from the bare "pets" row that
    // setPetsShow writes. The getter accepts exactly 1, the value written here.
    store().setInt("pets" + std::to_string(id), 1);
}

bool PlayerPrefsController::getBuyPets(int id) const {
    return store().getInt("pets" + std::to_string(id)) == 1;
}

void PlayerPrefsController::setPetsShow(int value) {
    store().setInt("pets", value);
}

bool PlayerPrefsController::getPetsShow() const {
    return store().getInt("pets") > 0;
}

void PlayerPrefsController::setPets(int id) {
    store().setInt("petsmap", id);
}

int PlayerPrefsController::getPets() const {
    return store().getInt("petsmap");
}

void PlayerPrefsController::setTimeStartPets(int id, int t) {
    store().setInt("timestartpets" + std::to_string(id), t);
}

int PlayerPrefsController::getTimeStarPets(int id) const {
    return store().getInt("timestartpets" + std::to_string(id));
}

void PlayerPrefsController::setTTPets(int id, const std::string& tt) {
    store().setString("ttpets" + std::to_string(id), tt);
}

std::string PlayerPrefsController::getTTPets(int id) const {
    // A pet with no saved state reads as the text "null", not as an empty string, so callers
    // compare against that word.
    return store().getString("ttpets" + std::to_string(id), "null");
}

}  // namespace lm
