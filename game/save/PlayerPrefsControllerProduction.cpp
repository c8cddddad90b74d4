/*
 * Holds each factory's production queue, finished goods, start time and extra slots, plus the
 * numbering that ties factories to grid cells. The queue and the goods list are both four rows per
 * factory and share the same three helpers, which differ only by key prefix. Items enter at the
 * first free row and come out as a compact vector, so positions given to a removal are positions
 * in that vector. Moving an item from the queue to the finished goods takes two separate calls.
 */
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "game/save/KeptKey.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

// The row number is part of the key, so a smaller value would leave the higher rows of existing
// saves unread.
constexpr int listSize = 4;  // queue entries and finished-goods entries per factory
constexpr int slotCount = 3;

std::string entryKey(const char* prefix, const std::string& tag, int f, int k) {
    return keptKey(prefix, tag, f) + std::to_string(k);
}

// Writes idsp into the first free entry; a full list takes nothing.
void addPacked(const char* prefix, const std::string& tag, int f, int idsp) {
    lark::KeyValueStore& s = PlayerPrefsController::store();
    for (int k = 0; k < listSize; ++k) {
        std::string key = entryKey(prefix, tag, f, k);
        // A negative row counts as free just as 0 does, matching readPacked, which skips both.
        // With rows 5, 0, 7, 0 the new item lands in row 1.
        if (s.getInt(key) <= 0) {
            s.setInt(key, idsp);
            return;
        }
    }
}

std::vector<int> readPacked(const char* prefix, const std::string& tag, int f) {
    std::vector<int> out;
    for (int k = 0; k < listSize; ++k) {
        int v = PlayerPrefsController::store().getInt(entryKey(prefix, tag, f, k));
        if (v > 0) out.push_back(v);
    }
    return out;
}

// Removes the pos-th entry as readPacked lists them and writes the rest back packed, so a damaged list
// with gaps loses exactly the entry that was read there.
void removePacked(const char* prefix, const std::string& tag, int f, int pos) {
    // With rows 5, 0, 7, 9 the list reads 5, 7, 9; removing position 1 takes out the 7 and writes
    // back 5, 9, 0, 0.
    std::vector<int> entries = readPacked(prefix, tag, f);
    // Checked against the entries actually read, since erasing at or past the end of a vector is
    // undefined.
    if (pos < 0 || pos >= static_cast<int>(entries.size())) return;
    entries.erase(entries.begin() + pos);
    lark::KeyValueStore& s = PlayerPrefsController::store();
    for (int k = 0; k < listSize; ++k)
        s.setInt(entryKey(prefix, tag, f, k), k < static_cast<int>(entries.size()) ? entries[k] : 0);
}

}  // namespace

void PlayerPrefsController::addListVp(const std::string& objtag, int idNhamay, int idsp) {
    if (idsp <= 0) return;  // 0 marks a free entry, so it can never be queued
    addPacked("listMake", objtag, idNhamay, idsp);
}

std::vector<int> PlayerPrefsController::getListMake(const std::string& objtag, int idNhamay) const {
    return readPacked("listMake", objtag, idNhamay);
}

void PlayerPrefsController::removeListMake(const std::string& objtag, int idNhamay, int count) {
    // The count is only a range check: whatever value from 1 to 4 is passed, one entry leaves, the
    // one at the front of the queue.
    if (count < 1 || count > listSize) return;
    removePacked("listMake", objtag, idNhamay, 0);
}

void PlayerPrefsController::setTimeStartSanpham(const std::string& objtag, int idnhamay, int time) {
    store().setInt(keptKey("timestartsp", objtag, idnhamay), time);
}

int PlayerPrefsController::getTimeStartSP(const std::string& objtag, int idnhamay) const {
    return store().getInt(keptKey("timestartsp", objtag, idnhamay));
}

void PlayerPrefsController::setThuhoach(const std::string& objtag, int idNhamay, int idsp) {
    // A 0 would be written into a row that still reads as free, so it is refused here as in
    // addListVp.
    if (idsp <= 0) return;
    addPacked("thuhoach", objtag, idNhamay, idsp);
}

std::vector<int> PlayerPrefsController::getListThuhoach(const std::string& objtag, int idNhamay) const {
    return readPacked("thuhoach", objtag, idNhamay);
}

void PlayerPrefsController::newListThuhoach(const std::string& objtag, int idNhamay) {
    // Zeroes all four rows, so the next setThuhoach starts again at row 0.
    for (int k = 0; k < listSize; ++k) store().setInt(entryKey("thuhoach", objtag, idNhamay, k), 0);
}

void PlayerPrefsController::removeItemListThuhoach(const std::string& objtag, int idNhamay, int idPos) {
    if (idPos < 0 || idPos >= listSize) return;
    removePacked("thuhoach", objtag, idNhamay, idPos);
}

void PlayerPrefsController::themOsx(const std::string& objtag, int idnhamay, int idO, int value) {
    // Slots run from 0 to 2; a write outside them is dropped and getOsx answers 0 for the same
    // numbers.
    if (idO < 0 || idO >= slotCount) return;
    store().setInt(entryKey("themosx", objtag, idnhamay, idO), value);
}

int PlayerPrefsController::getOsx(const std::string& objtag, int idnhamay, int idO) const {
    if (idO < 0 || idO >= slotCount) return 0;
    return store().getInt(entryKey("themosx", objtag, idnhamay, idO));
}

void PlayerPrefsController::addIdNha(const std::string& name) {
    // The counter only goes up: with 2 stored, this writes 3. Read getIdNha after this call to get
    // the raised number.
    store().setInt("nha" + name, getIdNha(name) + 1);
}

int PlayerPrefsController::getIdNha(const std::string& name) const {
    return store().getInt("nha" + name);
}

void PlayerPrefsController::saveIdNhamayLuoi(int idluoi, int idnhamay) {
    store().setInt("nhamayluoi" + std::to_string(idluoi), idnhamay);
}

int PlayerPrefsController::getIdNhamayLuoi(int idluoi) const {
    return store().getInt("nhamayluoi" + std::to_string(idluoi));
}

}  // namespace lm
