/*
 * Draws, stores, reads and settles the orders on the board. newOrder writes random lines for one
 * place to the store; getListOrder reads every place back, repairs damaged ones and works out
 * prices, experience and giver. deliver and finish take an order read that way, hand its payment
 * to the caller's book function and draw a new order in its place. Stock and money are not touched
 * here: book has to do that.
 */
#include "game/trade/OrderBoard.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>

#include "engine/platform/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/save/PlayerPrefsController.h"

namespace lm {

namespace {

using Prefs = PlayerPrefsController;

// Prices are summed in 64 bits and stop at the 32-bit edge.
int clampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// This list and listNameE are read with the same index, so they must keep the same order. The
// store holds that index plus one, so moving a name changes the giver of saved orders.
const std::vector<std::string> OrderBoard::listNameV{
    "Chợ xanh", "Nhà hàng", "Chợ",     "Trường học",      "Quán sửa xe", "Tiệm trà sữa", "Trại lợn",
    "Trại bò",  "Trại cừu", "Trại gà", "Khách sạn",       "Ủy ban",      "Quầy Bar",     "Siêu thị",
    "Tạp hóa",  "Bảo tàng", "Quán ăn", "Cửa tiệm online", "Nhà hát",     "Nhà ga",       "Rạp chiếu phim",
    "Rạp xiếc"};
const std::vector<std::string> OrderBoard::listNameE{
    "Green market", "Restaurant",  "Market",     "School",       "Car repair", "Milk tea shop",
    "Pig farm",     "Cow farm",    "Sheep farm", "Chicken farm", "Hotel",      "Committee",
    "Bar",          "Supermarket", "Grocery",    "Museum",       "Restaurant", "Shop online",
    "Theatre",      "Station",     "Cinema",     "Circus"};

OrderBoard::OrderBoard(lark::KeyValueStore& store, const std::vector<NongSan>& catalogue,
                       const ItemIdConstants& ids, lark::Random& random)
    : store_(store), catalogue_(catalogue), ids_(ids), random_(random) {}

int OrderBoard::draw(int a, int b) {
    return random_.range(a, b);
}

int OrderBoard::level() const {
    return Prefs::levelIn(store_);
}

int OrderBoard::held(int idvp) const {
    return Prefs::stockIn(store_, idvp);
}

// Returns null for an id outside the catalogue; the callers skip such a line or leave it unpriced.
const NongSan* OrderBoard::record(int id) const {
    if (id < 0 || id >= static_cast<int>(catalogue_.size())) return nullptr;
    return &catalogue_[id];
}

// Collects the ids unlocked at the current level, limited to those below idCua and without
// idBinhtuoinuoc.
void OrderBoard::newListIdvp() {
    listIdvp.clear();
    int l = level();
    for (int j = 0; j < static_cast<int>(catalogue_.size()); ++j)
        if (catalogue_[j].levelUnlock <= l && j < ids_.idCua && j != ids_.idBinhtuoinuoc)
            listIdvp.push_back(j);
}

// The upper bound of draw is exclusive: with three ids it gives index 0, 1 or 2. An empty list
// gives -1, so newListIdvp must run first.
int OrderBoard::getIdVpOrder() {
    if (listIdvp.empty()) return -1;
    return listIdvp[draw(0, static_cast<int>(listIdvp.size()))];
}

// An exclusive limit for the number of lines, not the number itself: level 5 returns 3, which
// means one or two lines.
int OrderBoard::getSlItemOrder() const {
    int l = level();
    if (l <= 2) return 1;
    if (l == 3) return 2;
    if (l <= 6) return 3;
    if (l <= 11) return 4;
    if (l <= 14) return 5;
    return 6;
}

// Exclusive as well: level 12 returns 8, so a line asks for 1 to 7 pieces.
int OrderBoard::getSoluongVPorder() const {
    int l = level();
    if (l <= 1) return 2;
    if (l <= 4) return 4;
    if (l <= 9) return 6;
    if (l <= 14) return 8;
    if (l <= 19) return 10;
    return 12;
}

// The lower limit for ids from idStarTA to idEndTA: level 12 returns 4, so 1 to 3 pieces.
int OrderBoard::getSoluongVPThucan() const {
    int l = level();
    if (l <= 4) return 2;
    if (l <= 9) return 3;
    if (l <= 14) return 4;
    return 6;
}

void OrderBoard::newListOrder() {
    for (int o = 0; o < orderCount; ++o) newOrder(o);
}

void OrderBoard::newOrder(int pos) {
    if (pos < 0 || pos >= orderCount) {
        std::cerr << "newOrder: there is no order " << pos << "; nothing changes\n";
        return;
    }
    // Rebuilt for each order because the level may have risen since the last one.
    newListIdvp();
    // Zero marks experience and giver as not drawn yet; getListOrder fills them in at the next
    // read. Without this the new order would keep the values of the old one.
    Prefs::setOrderExp(store_, pos, 0);
    Prefs::setOrderGiver(store_, pos, 0);
    if (listIdvp.empty()) {
        std::cerr << "newOrder: no item can be asked for at level " << level() << "\n";
        // Storing zero lines keeps the previous order's lines from being read as this one's.
        Prefs::setOrderLines(store_, pos, 0);
        return;
    }
    int n = draw(1, getSlItemOrder());
    for (int j = 1; j <= n; ++j) {
        // The same item can come up twice in one order; getListOrder then keeps the first line and
        // drops the repeat.
        int id = getIdVpOrder();
        int q = draw(1, getSoluongVPorder());
        if (id >= ids_.idStarTA && id <= ids_.idEndTA) q = draw(1, getSoluongVPThucan());
        Prefs::setOrderLines(store_, pos, j);
        Prefs::setOrderLine(store_, pos, j, {id, q});
    }
}

// Compares item ids alone, so two lines with different quantities of one item still count as a
// repeat.
bool OrderBoard::checkLap(const ItemOrder& itemOrder, const std::vector<ItemOrder>& list) const {
    return std::any_of(list.begin(), list.end(),
                       [&](const ItemOrder& l) { return l.idVatphams == itemOrder.idVatphams; });
}

// Sums sale price times quantity and adds 2 for each line: 3 pieces at 10 and 2 at 25 give 30 + 50
// + 4 = 84.
int OrderBoard::getCointOrder(const std::vector<ItemOrder>& itemOrders) const {
    std::int64_t c = 0;
    for (const ItemOrder& l : itemOrders)
        if (const NongSan* it = record(l.idVatphams)) c += static_cast<std::int64_t>(it->giaban) * l.soluong;
    return clampToInt(c + 2 * static_cast<std::int64_t>(itemOrders.size()));
}

// Takes a random quarter to half off the coin price, then adds quantity times level for lines with
// an id of 10 or more. For 84 coins the draw is 21 to 41, leaving 43 to 63; 2 pieces of id 12 at
// level 5 add 10.
int OrderBoard::getExpOrder(const std::vector<ItemOrder>& itemOrders) {
    int c = getCointOrder(itemOrders);
    std::int64_t e = c - draw(c / 4, c / 2);
    int l = level();
    for (const ItemOrder& line : itemOrders)
        if (line.idVatphams >= 10) e += static_cast<std::int64_t>(line.soluong) * l;
    return clampToInt(e);
}

// Charges for the missing pieces alone: 5 asked, 3 held and a kcpt of 2 cost 4 diamonds. It
// depends on the stock, so it is worked out at each read and not stored.
int OrderBoard::getKchoanthanhOrder(const std::vector<ItemOrder>& itemOrders) const {
    std::int64_t kc = 0;
    for (const ItemOrder& l : itemOrders) {
        int h = held(l.idVatphams);
        if (h < l.soluong)
            if (const NongSan* it = record(l.idVatphams))
                kc += static_cast<std::int64_t>(l.soluong - h) * it->kcpt;
    }
    return clampToInt(kc);
}

std::vector<ListOrder> OrderBoard::getListOrder() {
    // Needed for the test below: with no item to ask for, drawing again could not help.
    newListIdvp();
    std::vector<ListOrder> board;
    for (int o = 0; o < orderCount; ++o) {
        ListOrder order;
        // A damaged store may name items that do not exist or hold silly counts: such lines are left out or
        // bounded, and an order left with nothing to ask for is drawn anew rather than blocking its place.
        for (int attempt = 0; attempt < 2; ++attempt) {
            order.itemOrders.clear();
            int lines = std::clamp(Prefs::orderLinesIn(store_, o), 0, maxOrderLines);
            for (int j = 1; j <= lines; ++j) {
                ItemOrder line = Prefs::orderLineIn(store_, o, j);
                if (!record(line.idVatphams) || line.soluong < 1) {
                    std::cerr << "order " << o << " line " << j << " is damaged; it is left out\n";
                    continue;
                }
                if (line.soluong > maxOrderQuantity) {
                    std::cerr << "order " << o << " line " << j << " asks for " << line.soluong
                              << "; it is read as " << maxOrderQuantity << "\n";
                    line.soluong = maxOrderQuantity;
                }
                if (checkLap(line, order.itemOrders)) continue;
                order.itemOrders.push_back(line);
            }
            // The second pass ends here whatever it found, so an order is redrawn once at most.
            if (!order.itemOrders.empty() || listIdvp.empty() || attempt == 1) break;
            std::cerr << "order " << o << " has no line it can ask for; a new one is drawn\n";
            newOrder(o);
        }
        int exp = Prefs::orderExpIn(store_, o);
        // The experience has a random part, so it is stored at the first read; otherwise the order
        // would show another figure each time.
        if (exp <= 0) {
            exp = getExpOrder(order.itemOrders);
            Prefs::setOrderExp(store_, o, exp);
        }
        order.exp = exp;
        // The giver stays with its order until it is delivered: drawn at the first read (also for orders
        // of a save from before givers were kept).
        int giver = Prefs::orderGiverIn(store_, o);
        if (giver < 1 || giver > 21) {
            // Givers are stored from 1 to 21 so that 0 can mean none; the index used for the names
            // is one less.
            giver = draw(0, 21) + 1;
            Prefs::setOrderGiver(store_, o, giver);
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

bool OrderBoard::ready(const ListOrder& order) const {
    // all_of is true for an empty list, so without this test an order with no lines would count as
    // ready.
    if (order.itemOrders.empty()) return false;
    return std::all_of(order.itemOrders.begin(), order.itemOrders.end(),
                       [&](const ItemOrder& l) { return held(l.idVatphams) >= l.soluong; });
}

// Checks the stock again at this moment, not when the board was read. The payment is booked before
// newOrder overwrites the stored lines, and its diamond cost is 0.
bool OrderBoard::deliver(int pos, const ListOrder& order, const Book& book) {
    if (pos < 0 || pos >= orderCount || !ready(order)) return false;
    if (book) book(Payment{order.coint, order.exp, 0, order.itemOrders});
    newOrder(pos);
    return true;
}

// Stock is not required here, since diamonds cover what is missing. The price is the kcFinist of
// the order passed in, so the board should be read again after the stock changes.
bool OrderBoard::finish(int pos, const ListOrder& order, int diamondsHeld, const Book& book) {
    if (pos < 0 || pos >= orderCount || order.itemOrders.empty() || diamondsHeld < order.kcFinist)
        return false;
    if (book) book(Payment{order.coint, order.exp, order.kcFinist, order.itemOrders});
    newOrder(pos);
    return true;
}

}  // namespace lm
