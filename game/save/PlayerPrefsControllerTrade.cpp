/*
 * Reads and writes the order board's rows on whichever store is passed in, so the same keys serve
 * the live save and a copy. An order is a line count, an item and quantity per line, an experience
 * value and a giver. Each is set by its own call.
 */
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

std::string orderKey(const char* prefix, int o) {
    return prefix + std::to_string(o);
}

std::string lineKey(const char* prefix, int o, int j) {
    return prefix + std::to_string(o) + std::to_string(j);
}

}  // namespace

int PlayerPrefsController::orderLinesIn(const lark::KeyValueStore& save, int o) {
    return save.getInt(orderKey("order", o));
}

void PlayerPrefsController::setOrderLines(lark::KeyValueStore& save, int o, int lines) {
    // Lowering the count leaves the rows of the dropped lines in place, so readers stop at
    // orderLinesIn.
    save.setInt(orderKey("order", o), lines);
}

ItemOrder PlayerPrefsController::orderLineIn(const lark::KeyValueStore& save, int o, int j) {
    return {save.getInt(lineKey("order_idvp", o, j)), save.getInt(lineKey("order_soluong", o, j))};
}

void PlayerPrefsController::setOrderLine(lark::KeyValueStore& save, int o, int j, const ItemOrder& line) {
    save.setInt(lineKey("order_idvp", o, j), line.idVatphams);
    save.setInt(lineKey("order_soluong", o, j), line.soluong);
}

int PlayerPrefsController::orderExpIn(const lark::KeyValueStore& save, int o) {
    return save.getInt(orderKey("order_exp", o));
}

void PlayerPrefsController::setOrderExp(lark::KeyValueStore& save, int o, int exp) {
    save.setInt(orderKey("order_exp", o), exp);
}

int PlayerPrefsController::orderGiverIn(const lark::KeyValueStore& save, int o) {
    return save.getInt(orderKey("order_giver", o));
}

void PlayerPrefsController::setOrderGiver(lark::KeyValueStore& save, int o, int giver) {
    // Stored exactly as passed: the caller adds the 1, so index 0 arrives as 1.
    save.setInt(orderKey("order_giver", o), giver);
}

}  // namespace lm
