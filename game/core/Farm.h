#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/content/DataLevel.h"
#include "game/content/DataNongSan.h"
#include "game/content/ObjShop.h"
#include "game/core/ExpTable.h"

namespace lark {
class Animator;
class Image;
class Text;
}  // namespace lark

namespace lm {

class OdatControll;

// What every part of the farm scene may ask of it: the catalogue, the feedback pop-ups, the dialog table,
// the camera and the tutorial's hooks. The farm scene's hub (game/hub) is the one Farm; the parts reach it
// through farm() and never include the hub, so that none of them depends on all the others.
class Farm : public lark::Behaviour {
public:
    static inline lark::Handle<Farm> current;

    lark::Handle<lark::GameObject> mainCam;                       // the main camera
    std::vector<lark::Handle<lark::GameObject>> gamePlayButtons;  // display buttons hidden under dialogs
    std::array<lark::Handle<lark::Text>, 5> arTxtUi;              // level, coins, gems, diamonds, experience
    lark::Handle<lark::Image> fillExp;                            // the experience bar
    lark::Handle<lark::GameObject> btnShop, btnRewards;           // the shop and achievements buttons
    std::vector<lark::Handle<lark::Animator>> animBtn;  // the button bars that slide away under dialogs

    DataNongSan dataNongSan;  // the item catalogue, indexed by item id
    DataLevel dataLevel;      // what each level brings, indexed by level
    // Fixed item ids: first and last feed, watering can, saw, dynamite, shovel, scissors, growth pill.
    int idStarTA = 0, idEndTA = 0, idBinhtuoinuoc = 0, idCua = 0, idThuocno = 0, idXeng = 0, idKeo = 0,
        idSpeedTime = 0;

    TargetExp targetExp = makeTargetExp(0);  // experience needed for each level
    float fill = 0;                          // the experience bar's fill being shown

    lark::Prefab objText, objAddCGD, objThuhoach;  // floating message, currency pop-up, harvest pop-up
    std::array<std::string, 3> spCGD;              // coin, gem, diamond
    std::vector<lark::Prefab> arEff;               // the effects by index (playEff)
    lark::Handle<lark::Animator> animNhakho;       // the warehouse's receiving bounce

    std::vector<lark::Handle<lark::GameObject>> dialog;  // the dialog table, by index
    int idPanelCu = 0;  // the panel shown last inside a dialog with panels (the factory dialog)
    int kc = 0;         // non-zero while the factory dialog's drop areas must come back on close

    lark::Handle<lark::GameObject> hand;                     // the tutorial's pointing hand in the world
    std::vector<lark::Handle<lark::GameObject>> objHandMap;  // the tutorial's hands on the interface
    lark::Handle<lark::GameObject> dialogTime;               // the one small popup open now

    // Shop arrays: buildings and pens, pets, decorations, fences, roads.
    std::vector<ObjShop> objNha, objPes, objTrangtri, objWall, objRoad;

    // Where rewards fly to on the display: warehouse, experience, gems, coins, diamonds.
    lark::Handle<lark::GameObject> posKho, posExp, posGem, posCoin, posDiamod;

    // Catalogue.
    bool hasCatalogue() const { return !dataNongSan.data.empty(); }
    int catalogueSize() const { return static_cast<int>(dataNongSan.data.size()); }
    // The record of an item id, or null (with a message) when the id is outside the catalogue.
    const NongSan* item(int id) const;
    // The shop array holding the templates of objects with this tag, or null.
    std::vector<ObjShop>* getArrObj(const std::string& tag);

    // Feedback.
    void showObjText(lark::Vec3 pos, const std::string& txt, bool checkCanvas);
    void showObjAddCGD(lark::Vec3 pos, int cgd, const std::string& coint_gem_diamod, bool checkCanvas);
    bool randomVatpham();
    int getIdVatpham();
    void playEff(int id, lark::Vec3 pos);
    void playAnimNhakho();
    void _camView(lark::Vec3 pos);

    // Dialogs.
    void _showDialog(int id);
    void _showDialog(int idNhamay, int id);
    void closeAllDialog();
    void hidenButton(bool check);
    void hidenUIMain(bool check);
    lark::GameObject* dialogAt(int id) const;

    // Puts a popup into the single popup slot, removing the one that was there.
    void takePopupSlot(lark::GameObject* popup);

    // Tutorial hand.
    void destroyHand();
    void disbaleHandMap();

    // What needs the store or more than one part; the hub defines these.
    virtual void loadUIMain() = 0;
    virtual void LevelUp(int lv) = 0;
    virtual void _sinhObjThuhoach(lark::GameObject* obj, int idsp, const std::string& nameObj) = 0;
    virtual void sinhvatphamnhan(lark::Vec3 pos, const std::string& icon,
                                 lark::Handle<lark::GameObject> posend) = 0;
    virtual lark::Task delayCloseDialog(lark::Handle<lark::GameObject> dialogObj, bool checkShowpanel) = 0;

    // The tutorial's hooks that the other parts call.
    virtual void sinhHand(int id, lark::Vec3 pos) = 0;
    virtual void sinhHand(int id, lark::Vec3 pos, lark::GameObject* tf) = 0;
    virtual void activeHandMap(int id) = 0;
    virtual void pointAtTagged(const std::string& tag) = 0;
    virtual void loadThoatHD() = 0;
    virtual void huongdanOrder() = 0;
    virtual void huongdantrongcay() = 0;
    virtual void huongdanmoodat() = 0;
    virtual void huongdanxaynhamay() = 0;
    virtual void huongdanclickdatnha() = 0;
    virtual void huongdansanxuat() = 0;
    virtual void endTutorial() = 0;
    virtual OdatControll* tutorialPlot(int idOdat) const = 0;
};

// Sets the picture of whatever draws on obj: a sprite in the world or an image on a canvas.
void showPicture(lark::GameObject* obj, const std::string& picture);

// Scales a world pop-up by the camera's zoom, so that it keeps its size on screen.
void scaleBySize(lark::GameObject* obj);

// The farm scene, or null outside it.
inline Farm* farm() {
    return Farm::current.get();
}

}  // namespace lm
