/*
 * Carries out what a tap or drag on the fields leads to: seed bar, tool popups, dragged tools, the
 * time-left popup and the opening of locked plots. Calls find their subject through shared state,
 * chiefly objOdatclick, objOdatKhoaclick and nameConvat, which must be set beforehand.
 * showCanvasTime records whether the popup is for a plot or not, and buyKcpt and speedTime read
 * that when its buttons report back. Opening a plot runs from setDialogMokhoaOdat through
 * btnYesMoOdatClick to delayAnimMoodat, which builds the plot and charges for it. loadOdatKhoa
 * rebuilds opened plots from the saved counts.
 */
#include "game/field/FieldHub.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/TouchCamera.h"
#include "game/core/Until.h"
#include "game/field/DonghoGame.h"
#include "game/field/FieldParts.h"
#include "game/field/FieldTutorial.h"
#include "game/field/HatgiongForllow.h"
#include "game/field/MouseDownOdatkhoa.h"
#include "game/field/OdatControll.h"
#include "game/field/SpeedUpTarget.h"
#include "game/field/ToolPopupParts.h"
#include "game/livestock/LivestockHub.h"
#include "game/livestock/MouseDownConvat.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/GiengController.h"
#include "game/surroundings/SurroundingsHub.h"
#include "game/ui/PictureParts.h"

namespace lm {

namespace {

// An unknown tag falls back to the first bar, so a caller that must refuse one has to test the tag
// itself, as _showBarshopcaytrong does.
int barIndex(const std::string& tag) {
    if (tag == "odat2") return 1;
    if (tag == "odat3") return 2;
    return 0;
}

bool tutorialAtStep(int step) {
    PlayerPrefsController* p = prefs();
    return p && p->checkHuongdan() && p->getBuocHuongdan() == step;
}

// A missing entry reads as 0, so the hands are wanted until the store says otherwise.
bool tutorialHandsWanted() {
    return PlayerPrefsController::store().getInt("TutCompletd", 0) == 0;
}

void setOwnPicture(lark::GameObject* obj, const std::string& picture) {
    if (obj)
        if (auto* sprite = obj->getComponent<lark::SpriteRenderer>()) sprite->picture = picture;
}

// The picture of a dragged tool that draws on a child of its own.
lark::GameObject* pictureOf(lark::GameObject* tool) {
    auto* parts = tool ? tool->getComponent<PictureParts>() : nullptr;
    // Null when the tool or its picture is absent; setOwnPicture accepts that.
    return parts && parts->picture ? parts->picture->gameObject() : nullptr;
}

// Both language forms count, because nameConvat is also the title shown on the popup.
bool isWell(const std::string& name) {
    return name == "Giếng nước" || name == "Wells";
}

// What the popup was opened for when it belongs to an animal or the well: the last tapped one of its kind.
SpeedUpTarget* convatTarget(const std::string& nameConvat) {
    if (isWell(nameConvat)) {
        SurroundingsHub* s = SurroundingsHub::current;
        return s ? s->giengController.get() : nullptr;
    }
    LivestockHub* l = LivestockHub::current;
    return l ? l->mouseDownConvat.get() : nullptr;
}

}  // namespace

// The group names are keys shared with getTflodat and getArOdatkhoa, so a new group needs an entry
// in all three. The numbers differ by one: "Odat dat 1" uses the odat2 template.
const lark::Prefab* FieldHub::getOdat(const std::string& name) const {
    if (name == "Odat dat") return &odatTrong;
    if (name == "Odat dat 1") return &odat2;
    if (name == "Odat dat 2") return &odat3;
    return nullptr;
}

lark::GameObject* FieldHub::getTflodat(const std::string& name) const {
    if (name == "Odat dat") return tfOdat.get();
    if (name == "Odat dat 1") return tfOdat1.get();
    if (name == "Odat dat 2") return tfOdat2.get();
    return nullptr;
}

// Points at the hub's own list, so erasing through it really shortens the queue of locked plots.
// An unknown name gives null.
std::vector<lark::Handle<lark::GameObject>>* FieldHub::getArOdatkhoa(const std::string& name) {
    if (name == "Odat dat") return &odatKhoa;
    if (name == "Odat dat 1") return &odatKhoa1;
    if (name == "Odat dat 2") return &odatKhoa2;
    return nullptr;
}

void FieldHub::_showBarshopcaytrong(const std::string& odattag, bool check) {
    // All bars are hidden first, so at most the one matching the tag is showing afterwards.
    for (auto& bar : barHatgiong)
        if (bar) bar->setActive(false);
    if (panelHatgiong) panelHatgiong->setActive(check);
    if (odattag == "odat" || odattag == "odat2" || odattag == "odat3")
        if (auto& bar = barHatgiong[barIndex(odattag)]) bar->setActive(check);
    if (Farm* f = farm()) f->hidenButton(check);
    Until::showPanel = check;
    TouchCamera::checkCamFollow = true;
}

void FieldHub::hatgiongclick(int id) {
    if (objOdatclick) objOdatclick->trongcay(id);
}

const lark::Prefab& FieldHub::getHatgiong() const {
    // The group comes from Until::tagOdat, the same tag the seed bar uses, and not from the plot
    // last tapped.
    return loaiHatGiong[barIndex(Until::tagOdat)];
}

lark::GameObject* FieldHub::_sinhhatgiong(float x, float y, float z, int id) {
    TouchCamera::checkCamFollow = true;
    const lark::Prefab& seed = getHatgiong();
    if (!seed) return nullptr;
    lark::GameObject* tool = lark::instantiate(seed, {x, y, z});
    if (!tool) return nullptr;
    // One seed template serves a whole group, so the picture and the item id are what tell one
    // dragged seed from another.
    if (const NongSan* rec = farm() ? farm()->item(id) : nullptr) setOwnPicture(tool, rec->iconMake);
    if (auto* f = tool->getComponent<HatgiongForllow>()) f->idHatgiong = id;
    return tool;
}

void FieldHub::_sinhObjLuoiliem(lark::GameObject* obj) {
    Farm* f = farm();
    if (!obj || !f) return;
    f->takePopupSlot(nullptr);
    // Plots tagged odat3 have their own popup. _sinhluoiliemthuhoach repeats this test for the
    // dragged tool, and the two must agree or the popup would hand out the wrong one.
    bool tree = objOdatclick && objOdatclick->gameObject()->compareTag("odat3");
    const lark::Prefab& tpl = tree ? cvGiothuhoach : objLuoiliem;
    if (!tpl) return;
    lark::Vec3 at = obj->transform().position();
    lark::GameObject* popup = lark::instantiate(tpl, {at.x, at.y + 0.5f, at.z}, obj);
    if (!popup) return;
    f->takePopupSlot(popup);
    // At tutorial step 1 the popup gets no timed removal, so the player can take as long as
    // needed.
    if (!tutorialAtStep(1)) {
        lark::destroy(popup, 5);
    } else if (tutorialHandsWanted() && FieldTutorial::delaySinhhand) {
        FieldTutorial::delaySinhhand(1, obj);
    }
    scaleBySize(popup);
}

lark::GameObject* FieldHub::_sinhluoiliemthuhoach(float x, float y, float z) {
    TouchCamera::checkCamFollow = true;
    bool tree = objOdatclick && objOdatclick->gameObject()->compareTag("odat3");
    const lark::Prefab& tpl = tree ? objGiothuhoach : objLuoiliemThuhoach;
    return tpl ? lark::instantiate(tpl, {x, y, z}) : nullptr;
}

void FieldHub::_sinhCanvasTuoinuoc(lark::GameObject* obj) {
    Farm* f = farm();
    if (!obj || !f || !objTuoinuoc) return;
    f->takePopupSlot(nullptr);
    lark::Vec3 at = obj->transform().position();
    lark::GameObject* popup = lark::instantiate(objTuoinuoc, {at.x, at.y + 0.5f, at.z}, obj);
    if (!popup) return;
    f->takePopupSlot(popup);
    // The figure is the stock at the moment of opening; it is not updated afterwards.
    if (auto* parts = popup->getComponent<ToolPopupParts>(); parts && parts->count)
        if (PlayerPrefsController* p = prefs())
            parts->count->setText(std::to_string(p->getVpKho(f->idBinhtuoinuoc)));
    lark::destroy(popup, 4);
    scaleBySize(popup);
}

lark::GameObject* FieldHub::_sinhBinhTuoinuoc(float x, float y, float z) {
    TouchCamera::checkCamFollow = true;
    if (Farm* f = farm()) f->destroyHand();
    lark::GameObject* tool = binhtuoinuoc ? lark::instantiate(binhtuoinuoc, {x, y, z}) : nullptr;
    if (objOdatclick) objOdatclick->destroyCanvastuoinuoc();
    return tool;
}

lark::GameObject* FieldHub::_sinhXengxoacay(float x, float y, float z) {
    // The shovel is the watering can's template with another picture and its own flag.
    lark::GameObject* tool = _sinhBinhTuoinuoc(x, y, z);
    if (!tool) return nullptr;
    if (!spVatpham.empty()) setOwnPicture(pictureOf(tool), spVatpham[0]);
    if (auto* f = tool->getComponent<HatgiongForllow>()) {
        f->checkXoacay = true;
        // The plot is stored on the tool, so a later change of objOdatclick does not redirect the
        // shovel.
        f->odatXoacay = objOdatclick;
    }
    return tool;
}

lark::GameObject* FieldHub::_sinhVatpham(int idvatpham, float x, float y, float z) {
    // One debris tool exists at a time: the previous one is removed before the next is made.
    if (vatpham) lark::destroy(vatpham.get());
    vatpham.reset();
    TouchCamera::checkCamFollow = true;
    if (!objVatpham) return nullptr;
    lark::GameObject* tool = lark::instantiate(objVatpham, {x, y, z});
    if (!tool) return nullptr;
    vatpham = tool;
    if (auto* f = tool->getComponent<HatgiongForllow>()) f->idHatgiong = idvatpham;
    // An id outside the picture list is reported, but the tool is still returned with its
    // template's picture.
    if (idvatpham >= 0 && idvatpham < static_cast<int>(spVatpham.size()))
        setOwnPicture(pictureOf(tool), spVatpham[idvatpham]);
    else
        std::cerr << "there is no debris tool picture " << idvatpham << "\n";
    return tool;
}

lark::Task FieldHub::delayResetItemMake() {
    co_await lark::wait(0.5);
    Until::checkInstanItemMake = false;
}

void FieldHub::showCanvasTime(lark::GameObject* obj, int timeLife, bool convat) {
    Farm* f = farm();
    if (!obj || !canvasTime || !f) return;
    lark::Vec3 p = obj->transform().position();
    lark::GameObject* popup = nullptr;
    // A missing item record leaves the total at 0 and the title empty, which the panel draws as an
    // empty bar.
    std::int64_t total = 0;
    std::string title;
    if (!convat) {
        if (!objOdatclick) return;
        // Set for the popup's buttons, which carry no target of their own.
        checkConvat = false;
        kcptObj = objOdatclick->getKcpt();
        f->takePopupSlot(nullptr);
        popup = lark::instantiate(canvasTime, {p.x, p.y + 0.8f, p.z}, obj);
        if (const NongSan* rec = f->item(objOdatclick->idCay)) {
            total = rec->timept;
            title = Until::checkLanguage() ? rec->nameV : rec->nameE;
        }
    } else {
        bool well = isWell(nameConvat);
        // The target is resolved before the popup slot is touched, so a failed lookup leaves the
        // current popup alone.
        SpeedUpTarget* target = convatTarget(nameConvat);
        if (!target) return;
        checkConvat = true;
        kcptObj = target->getKcpt();
        f->takePopupSlot(nullptr);
        // The well and the pigs get the popup straight above them, others 0.2 to the right. An
        // animal at (2, 1) that is not a pig has it at (2.2, 1.8).
        bool centred = well || nameConvat == "Pig" || nameConvat == "Lợn";
        float x = centred ? p.x : p.x + 0.2f;
        popup = lark::instantiate(canvasTime, {x, p.y + (well ? 1.5f : 0.8f), p.z});
        if (well) {
            if (const NongSan* rec = f->item(f->idBinhtuoinuoc)) total = rec->timept;
        } else {
            total = timeptConvat;
        }
        title = nameConvat;
    }
    if (!popup) return;
    f->takePopupSlot(popup);
    if (auto* dongho = popup->getComponentInChildren<DonghoGame>(true)) {
        // The total is set first so that the first step already draws the bar to scale.
        dongho->timeCay = total;
        dongho->_Dem(timeLife);
        if (dongho->txtTitle) dongho->txtTitle->setText(title);
    }
    lark::destroy(popup, 3);
    scaleBySize(popup);
}

void FieldHub::buyKcpt() {
    // The target is looked up at the press, so it is the one tapped last at that time and may be
    // gone.
    SpeedUpTarget* target = checkConvat ? convatTarget(nameConvat) : objOdatclick.get();
    if (target) target->buyKcpt();
}

void FieldHub::speedTime() {
    SpeedUpTarget* target = checkConvat ? convatTarget(nameConvat) : objOdatclick.get();
    if (!target) return;
    // The stock of pills is not checked here; the caller does that first, as DonghoGame does. One
    // pill is taken after the target has been sped up, and none when there is no target.
    target->speedTime();
    if (PlayerPrefsController* p = prefs(); p && farm()) p->removeVpKho(farm()->idSpeedTime, 1);
}

void FieldHub::setDialogMokhoaOdat(int c, int g) {
    // The price is kept even if the dialog is missing, because btnYesMoOdatClick compares the
    // player's money with these two fields.
    coin = c;
    gem = g;
    Farm* f = farm();
    lark::GameObject* d = f && f->dialog.size() > 4 ? f->dialog[4].get() : nullptr;
    auto* parts = d ? d->getComponent<OpenPlotParts>() : nullptr;
    if (!parts) return;
    if (parts->coin) parts->coin->setText(std::to_string(c));
    if (parts->gem) parts->gem->setText(std::to_string(g));
}

void FieldHub::btnYesMoOdatClick() {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    lark::GameObject* d = f ? f->dialogAt(4) : nullptr;
    if (!p || !d) return;
    lark::Vec3 at = d->transform().position();
    // Gold and gems must both suffice, and gold is reported first. Nothing is charged here;
    // delayAnimMoodat does that once the plot is built.
    if (p->getCoin() < coin) {
        f->showObjText(at, Until::text("Không đủ vàng", "Not enough gold"), true);
        return;
    }
    if (p->getGem() < gem) {
        f->showObjText(at, Until::text("Không đủ đá quý", "Not enough gem"), true);
        return;
    }
    // A filled animodat means a plot is still being opened, so openings cannot overlap.
    if (!animodat && objOdatKhoaclick) {
        f->startCoroutine(delayAnimMoodat(objOdatKhoaclick->gameObject()));
        f->startCoroutine(f->delayCloseDialog(d, false));
    } else {
        f->showObjText(at,
                       Until::text("Đang mở ô đất, thử lại khi mở xong",
                                   "Open the soil box, try again when it's finished"),
                       true);
    }
    // The tutorial moves on with the button press and does not wait for the plot to appear.
    if (tutorialAtStep(4)) {
        p->setBuocHuongdan(5);
        if (FieldTutorial::activeHandMap) FieldTutorial::activeHandMap(0);
        FieldTutorial::call(FieldTutorial::sinhKhicau);
    }
}

lark::Task FieldHub::delayAnimMoodat(lark::Handle<lark::GameObject> obj) {
    if (!obj) co_return;
    // Name and position are read before the wait, since the locked plot may no longer exist after
    // it. A plot without the component falls back to the group in Until::nameLodat.
    auto* locked = obj->getComponent<MouseDownOdatkhoa>();
    std::string name = locked ? locked->nameLodat : Until::nameLodat;
    lark::Vec3 at = obj->transform().position();
    // The price the player agreed to; another plot's dialog opened meanwhile must not change it.
    int price = coin, gems = gem;
    // Without an animation template the locked plot itself fills animodat, which keeps the opening
    // marked as running. The check after the wait then spares it from being destroyed as an
    // animation.
    if (animMoodat)
        animodat = lark::instantiate(animMoodat, at);
    else
        animodat = obj.get();
    co_await lark::wait(3);
    if (animodat && animodat.get() != obj.get()) lark::destroy(animodat.get());
    animodat.reset();
    const lark::Prefab* tpl = getOdat(name);
    PlayerPrefsController* p = prefs();
    // Leaving here comes before the counts and the charge, so a plot that cannot be built costs
    // nothing.
    if (!tpl || !*tpl || !p) {
        std::cerr << "plot group \"" << name << "\" has no plot template; the plot stays locked\n";
        co_return;
    }
    if (lark::GameObject* plot = lark::instantiate(*tpl, at, getTflodat(name))) {
        if (auto* oc = plot->getComponent<OdatControll>()) {
            // The number of plots before this one is added serves as its id: with 6 plots the new
            // one gets id 6. Raising the count first would shift the id. Here destroyCaytrong runs
            // with id and group already set, whereas loadOdatKhoa calls it before setting them.
            oc->idOdat = p->getSlodat(name);
            oc->loodat = name;
            oc->destroyCaytrong();
        }
    }
    p->adSlOdat(name, 1);
    p->adSlOdatkhoa(name, 1);
    // Uses the copies taken before the wait, not the coin and gem fields.
    p->exceptCoin(price);
    p->exceptGem(gems);
    if (Farm* f = farm()) f->playEff(0, at);
    if (auto* queue = getArOdatkhoa(name)) {
        // The plot is searched for rather than taken from the front, so any plot in the queue can
        // be the one opened. The marker then goes to whichever is first.
        auto it = std::find(queue->begin(), queue->end(), obj);
        if (it != queue->end()) queue->erase(it);
        if (!queue->empty()) LockedPlotParts::showMarker((*queue)[0].get(), true);
    }
    if (obj) lark::destroy(obj.get());
}

lark::Task FieldHub::delayMoodat() {
    co_await lark::wait(1);
    // The wait gives time for the queue to change, so it is checked afterwards. This looks at the
    // first group's queue alone.
    if (odatKhoa.empty() || !odatKhoa.front()) co_return;
    lark::Vec3 at = odatKhoa.front()->transform().position();
    if (Farm* f = farm()) f->_camView(at);
    if (FieldTutorial::sinhHand) FieldTutorial::sinhHand(0, at);
}

void FieldHub::loadOdatKhoa(const std::string& nameLodat) {
    auto* queue = getArOdatkhoa(nameLodat);
    const lark::Prefab* tpl = getOdat(nameLodat);
    PlayerPrefsController* p = prefs();
    if (!queue || !tpl || !p) return;
    // Ids of opened plots start at 6 in the first group and at 0 in the others. With two opened
    // plots the first group gets ids 6 and 7.
    int next = nameLodat == "Odat dat" ? 6 : 0;
    int opened = p->getSlodatkhoa(nameLodat);
    for (int k = 0; k < opened && !queue->empty(); ++k) {
        // Copied before the erase, which would leave a reference to the front element dangling.
        lark::Handle<lark::GameObject> locked = queue->front();
        queue->erase(queue->begin());
        // An empty entry counts towards the opened plots but uses up no id.
        if (!locked) continue;
        if (*tpl)
            if (lark::GameObject* plot =
                    lark::instantiate(*tpl, locked->transform().position(), getTflodat(nameLodat)))
                if (auto* oc = plot->getComponent<OdatControll>()) {
                    oc->destroyCaytrong();
                    oc->idOdat = next;
                    oc->loodat = nameLodat;
                }
        lark::destroy(locked.get());
        ++next;
    }
    // The first plot still locked carries the marker, as it does after an opening during play.
    if (!queue->empty()) LockedPlotParts::showMarker(queue->front().get(), true);
}

void FieldHub::btnNoMoodatClick(lark::GameObject* dialogObj) {
    PlayerPrefsController* p = prefs();
    Farm* f = farm();
    // The tutorial does not let the player decline.
    if (!p || !f || p->checkHuongdan()) return;
    // Declining makes the locked plot answer to taps again, so its dialog can be opened once more.
    if (objOdatKhoaclick) objOdatKhoaclick->setTouchEnabled(true);
    f->startCoroutine(f->delayCloseDialog(dialogObj, false));
}

}  // namespace lm
