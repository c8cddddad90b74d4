#include <algorithm>
#include <iostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManagerControll.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

// R(a, b) of the order rules: a whole number from a to b - 1, a itself when b <= a.
int draw(int a, int b) {
    return lark::Engine::instance()->random().range(a, b);
}

std::string orderKey(const char* prefix, int o) {
    return prefix + std::to_string(o);
}

std::string lineKey(const char* prefix, int o, int j) {
    return prefix + std::to_string(o) + std::to_string(j);
}

const NongSan* record(int id) {
    auto* hub = GameManagerControll::instance.get();
    if (!hub || id < 0 || id >= hub->catalogueSize()) return nullptr;
    return &hub->dataNongSan.data[id];
}

}  // namespace

void PlayerPrefsController::newListIdvp() {
    listIdvp.clear();
    auto* hub = GameManagerControll::instance.get();
    if (!hub) return;
    int level = getLevel();
    for (int j = 0; j < hub->catalogueSize(); ++j) {
        const NongSan& it = hub->dataNongSan.data[j];
        if (it.levelUnlock <= level && j < hub->idCua && j != hub->idBinhtuoinuoc) listIdvp.push_back(j);
    }
}

int PlayerPrefsController::getIdVpOrder() {
    if (listIdvp.empty()) return -1;
    return listIdvp[draw(0, static_cast<int>(listIdvp.size()))];
}

int PlayerPrefsController::getSlItemOrder() const {
    int l = getLevel();
    if (l <= 2) return 1;
    if (l == 3) return 2;
    if (l <= 6) return 3;
    if (l <= 11) return 4;
    if (l <= 14) return 5;
    return 6;
}

int PlayerPrefsController::getSoluongVPorder() const {
    int l = getLevel();
    if (l <= 1) return 2;
    if (l <= 4) return 4;
    if (l <= 9) return 6;
    if (l <= 14) return 8;
    if (l <= 19) return 10;
    return 12;
}

int PlayerPrefsController::getSoluongVPThucan() const {
    int l = getLevel();
    if (l <= 4) return 2;
    if (l <= 9) return 3;
    if (l <= 14) return 4;
    return 6;
}

void PlayerPrefsController::newListOrder() {
    for (int o = 0; o < orderCount; ++o) newOrder(o);
}

void PlayerPrefsController::newOrder(int pos) {
    if (pos < 0 || pos >= orderCount) {
        std::cerr << "newOrder: there is no order " << pos << "; nothing changes\n";
        return;
    }
    newListIdvp();
    store().setInt(orderKey("order_exp", pos), 0);
    store().setInt(orderKey("order_giver", pos), 0);
    if (listIdvp.empty()) {
        std::cerr << "newOrder: no item can be asked for at level " << getLevel() << "\n";
        store().setInt(orderKey("order", pos), 0);
        return;
    }
    auto* hub = GameManagerControll::instance.get();
    int n = draw(1, getSlItemOrder());
    for (int j = 1; j <= n; ++j) {
        int id = getIdVpOrder();
        int q = draw(1, getSoluongVPorder());
        if (hub && id >= hub->idStarTA && id <= hub->idEndTA) q = draw(1, getSoluongVPThucan());
        store().setInt(orderKey("order", pos), j);
        store().setInt(lineKey("order_idvp", pos, j), id);
        store().setInt(lineKey("order_soluong", pos, j), q);
    }
}

bool PlayerPrefsController::checkLap(const ItemOrder& itemOrder, const std::vector<ItemOrder>& list) const {
    return std::any_of(list.begin(), list.end(),
                       [&](const ItemOrder& l) { return l.idVatphams == itemOrder.idVatphams; });
}

int PlayerPrefsController::getCointOrder(const std::vector<ItemOrder>& itemOrders) const {
    int c = 0;
    for (const ItemOrder& l : itemOrders)
        if (const NongSan* it = record(l.idVatphams)) c += it->giaban * l.soluong;
    return c + 2 * static_cast<int>(itemOrders.size());
}

int PlayerPrefsController::getExpOrder(const std::vector<ItemOrder>& itemOrders) const {
    int c = getCointOrder(itemOrders);
    int e = c - draw(c / 4, c / 2);
    int level = getLevel();
    for (const ItemOrder& l : itemOrders)
        if (l.idVatphams >= 10) e += l.soluong * level;
    return e;
}

int PlayerPrefsController::getKchoanthanhOrder(const std::vector<ItemOrder>& itemOrders) const {
    int kc = 0;
    for (const ItemOrder& l : itemOrders) {
        int held = getVpKho(l.idVatphams);
        if (held < l.soluong)
            if (const NongSan* it = record(l.idVatphams)) kc += (l.soluong - held) * it->kcpt;
    }
    return kc;
}

std::vector<ListOrder> PlayerPrefsController::getListOrder() {
    newListIdvp();
    std::vector<ListOrder> board;
    for (int o = 0; o < orderCount; ++o) {
        ListOrder order;
        // A damaged store may name items that do not exist or hold silly counts: such lines are left out, and
        // an order left with nothing to ask for is drawn anew rather than blocking its place for good.
        for (int attempt = 0; attempt < 2; ++attempt) {
            order.itemOrders.clear();
            int lines = std::clamp(store().getInt(orderKey("order", o)), 0, maxOrderLines);
            for (int j = 1; j <= lines; ++j) {
                ItemOrder line{store().getInt(lineKey("order_idvp", o, j)),
                               store().getInt(lineKey("order_soluong", o, j))};
                if (!record(line.idVatphams) || line.soluong < 1) {
                    std::cerr << "order " << o << " line " << j << " is damaged; it is left out\n";
                    continue;
                }
                if (checkLap(line, order.itemOrders)) continue;
                order.itemOrders.push_back(line);
            }
            if (!order.itemOrders.empty() || listIdvp.empty() || attempt == 1) break;
            std::cerr << "order " << o << " has no line it can ask for; a new one is drawn\n";
            newOrder(o);
        }
        int exp = store().getInt(orderKey("order_exp", o));
        if (exp <= 0) {
            exp = getExpOrder(order.itemOrders);
            store().setInt(orderKey("order_exp", o), exp);
        }
        order.exp = exp;
        // The giver stays with its order until it is delivered: drawn at the first read (also for orders
        // of a save from before givers were kept) and stored as index + 1, 0 meaning not drawn yet.
        int giver = store().getInt(orderKey("order_giver", o));
        if (giver < 1 || giver > 21) {
            giver = draw(0, 21) + 1;
            store().setInt(orderKey("order_giver", o), giver);
        }
        order.idNameOrder = giver - 1;
        order.nameOrderV = listNameV[order.idNameOrder];
        order.nameOrderE = listNameE[order.idNameOrder];
        order.coint = getCointOrder(order.itemOrders);
        order.kcFinist = getKchoanthanhOrder(order.itemOrders);
        board.push_back(std::move(order));
    }
    return board;
}

}  // namespace lm
