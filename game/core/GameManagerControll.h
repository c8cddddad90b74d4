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
#include "game/field/FieldHub.h"

namespace lark {
class Animator;
class Image;
class Text;
}  // namespace lark

namespace lm {

// The farm scene's hub: holds the scene's references, the catalogue and the experience table, runs the start
// of play, and offers every part of the game the same feedback, dialog and camera operations.
class GameManagerControll : public lark::Behaviour, public FieldHub {
public:
    static inline lark::Handle<GameManagerControll> instance;

    lark::Handle<lark::GameObject> mainCam;                       // the main camera
    std::vector<lark::Handle<lark::GameObject>> gamePlayButtons;  // display buttons hidden under dialogs
    std::array<lark::Handle<lark::Text>, 5> arTxtUi;              // level, coins, gems, diamonds, experience
    lark::Handle<lark::Image> fillExp;                            // the experience bar
    lark::Handle<lark::GameObject> btnShop, btnRewards;           // the shop and achievements buttons
    std::vector<lark::Handle<lark::Animator>> animBtn;  // the button bars that slide away under dialogs
    lark::Handle<lark::GameObject> panelBongdem;        // the start curtain
    lark::Handle<lark::GameObject> dialogDaily;         // the daily reward dialog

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

    // Field: defined in game/field/GameManagerControllField.cpp; its state is FieldHub.
    const lark::Prefab* getOdat(const std::string& name) const;
    lark::GameObject* getTflodat(const std::string& name) const;
    std::vector<lark::Handle<lark::GameObject>>* getArOdatkhoa(const std::string& name);
    void _showBarshopcaytrong(const std::string& odattag, bool check);
    void hatgiongclick(int id);
    const lark::Prefab& getHatgiong() const;
    lark::GameObject* _sinhhatgiong(float x, float y, float z, int id);
    void _sinhObjLuoiliem(lark::GameObject* obj);
    lark::GameObject* _sinhluoiliemthuhoach(float x, float y, float z);
    void _sinhCanvasTuoinuoc(lark::GameObject* obj);
    lark::GameObject* _sinhBinhTuoinuoc(float x, float y, float z);
    lark::GameObject* _sinhXengxoacay(float x, float y, float z);
    lark::GameObject* _sinhVatpham(int idvatpham, float x, float y, float z);
    lark::Task delayResetItemMake();
    void showCanvasTime(lark::GameObject* obj, int timeLife, bool convat);
    void buyKcpt();
    void speedTime();
    void setDialogMokhoaOdat(int c, int g);
    void btnYesMoOdatClick();
    lark::Task delayAnimMoodat(lark::Handle<lark::GameObject> obj);
    // Tutorial: the camera and a hand go to the first locked plot of "Odat dat" after 1 s.
    lark::Task delayMoodat();
    // Puts a popup into the single popup slot, removing the one that was there.
    void takePopupSlot(lark::GameObject* popup);
    // Rebuilds the opened plots of a group from the store; closes the plot-opening dialog.
    void loadOdatKhoa(const std::string& nameLodat);
    void btnNoMoodatClick(lark::GameObject* dialogObj);
    // end of field

    // Core: defined in game/core/GameManagerControll.cpp.

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    // Catalogue.
    bool hasCatalogue() const { return !dataNongSan.data.empty(); }
    int catalogueSize() const { return static_cast<int>(dataNongSan.data.size()); }
    // The record of an item id, or null (with a message) when the id is outside the catalogue.
    const NongSan* item(int id) const;
    // The shop array holding the templates of objects with this tag, or null.
    std::vector<ObjShop>* getArrObj(const std::string& tag);

    // Start of play.
    void firstRunGrant();
    void loadPhanthuongngay();
    lark::Task delayShowThuongNgay();
    lark::Task setPref();
    lark::Task delayBongdem();
    // Developer aid: a fresh farm as the end of the tutorial and its confirmation leave it.
    void devFreshStartPastTutorial();

    // Experience and levels.
    void loadTargetExp();
    void levelUp();
    void LevelUp(int lv);

    // Feedback.
    void showObjText(lark::Vec3 pos, const std::string& txt, bool checkCanvas);
    void showObjAddCGD(lark::Vec3 pos, int cgd, const std::string& coint_gem_diamod, bool checkCanvas);
    void _sinhObjThuhoach(lark::GameObject* obj, int idsp, const std::string& nameObj);
    void sinhvatphamnhan(lark::Vec3 pos, const std::string& icon, lark::Handle<lark::GameObject> posend);
    bool randomVatpham();
    int getIdVatpham();
    void playEff(int id, lark::Vec3 pos);
    void playAnimNhakho();
    void _camView(lark::Vec3 pos);
    void loadUIMain();
    void loadFillExp();
    lark::Task delayFillExp();
    // The fraction of the current level's target the stored experience makes.
    float expFraction() const;

    // Dialogs.
    void _showDialog(int id);
    void _showDialog(int idNhamay, int id);
    void closeAllDialog();
    lark::Task delayCloseDialog(lark::Handle<lark::GameObject> dialogObj, bool checkShowpanel);
    void hidenButton(bool check);
    void hidenUIMain(bool check);
    lark::GameObject* dialogAt(int id) const;

    // Tutorial hand.
    void destroyHand();
    void disbaleHandMap();

    // Steps that the plots, placement, pets, balloon, tutorial, production and achievements fill in; until
    // those parts exist they leave the farm as it is.
    void loadThoatHD();
    void loadObjLuoi();
    void loadPest();
    void chayKhicau();
    void huongdantrongcay();
    void huongdansanxuat();
    void huongdanxaynhamay();
    void setBox2DPanelSx(bool check);
    void checkthanhtich();

    // How many bar steps are running now (each refresh below the top level starts one).
    int fillStepsRunning() const { return fillSteps_; }

private:
    void setTouchCameraEnabled(bool on);
    int fillSteps_ = 0;
};

}  // namespace lm
