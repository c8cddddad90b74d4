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
#include "game/building/BuildingHub.h"
#include "game/content/DataLevel.h"
#include "game/content/DataNongSan.h"
#include "game/content/ObjShop.h"
#include "game/core/ExpTable.h"
#include "game/field/FieldHub.h"
#include "game/livestock/LivestockHub.h"
#include "game/production/ProductionHub.h"
#include "game/surroundings/SurroundingsHub.h"
#include "game/trade/TradeHub.h"
#include "game/tutorial/TutorialHub.h"

namespace lark {
class Animator;
class Image;
class Text;
}  // namespace lark

namespace lm {

// The farm scene's hub: holds the scene's references, the catalogue and the experience table, runs the start
// of play, and offers every part of the game the same feedback, dialog and camera operations.
class GameManagerControll : public lark::Behaviour,
                            public FieldHub,
                            public ProductionHub,
                            public TradeHub,
                            public TutorialHub,
                            public LivestockHub,
                            public SurroundingsHub,
                            public BuildingHub {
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

    // Building: defined in game/building/GameManagerControllBuilding.cpp; its state is BuildingHub.
    void btnRotationClick();
    void tatBoxClick(bool check);
    void setParent(lark::GameObject* obj);
    void btnTickClick();
    void btnRemoveClick();
    // end of building

    // Production: defined in game/production/GameManagerControllProduction.cpp; its state is ProductionHub.
    // The dragged product of a recipe, at pos, showing item id and carrying product idsp.
    lark::GameObject* _sinhObjMake(lark::Vec3 pos, int id, int idsp);
    void _showDialogThemOsx(LoadDialogNhamay* obj);
    void setDialogMokhoaSx(int k);
    void btnYesMothemOsxClick();
    void setBox2DPanelSx(bool check);
    // end of production
    // Livestock: defined in game/livestock/GameManagerControllLivestock.cpp; its state is LivestockHub.
    void _sinhObjCanvasTuiTA(int idtui, float x, float y, float z);
    void _sinhtuithucan(int idtui, float x, float y, float z);
    // At start: the shown pet is created at its spot.
    void loadPest();
    void showCVPets(lark::GameObject* obj, int timeLife);
    // end of livestock

    // Surroundings: defined in game/surroundings/GameManagerControllSurroundings.cpp; its state is
    // SurroundingsHub.
    void chayKhicau();
    void sinhKhicau();
    // One step of the balloon timer, from the frame's update.
    void chayPtGieng();
    void _sinhCVPhamap(lark::GameObject* obj, int idvatpham);
    void showDialogBuyVatpham(int idvp);
    void btnYesDialogVatpham(lark::GameObject* dialogObj);
    void btnCloseDialogVatpham(lark::GameObject* dialogObj);
    // end of surroundings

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

    // Tutorial: defined in game/tutorial/GameManagerControllTutorial.cpp; its state is TutorialHub.
    // Rebuilds the guidance of the stored step after a start (only when "thoathuongdan" asks for it).
    void loadThoatHD();
    // A hand of a kind at a point after 0.5 s, replacing the one shown; the second form follows tf.
    void sinhHand(int id, lark::Vec3 pos);
    void sinhHand(int id, lark::Vec3 pos, lark::GameObject* tf);
    lark::Task delaySinhHand(int id, lark::Vec3 pos, lark::Handle<lark::GameObject> tf, bool follow);
    // The sickle step's hand walks from the popup's tool across the ripe plots.
    void showToolDrag(lark::Vec3 pos);
    // Hides every interface hand, then shows hand id 1 s later.
    void activeHandMap(int id);
    lark::Task delayActiveHandMap(int id);
    // Stage openers.
    void huongdanthuhoachlua();
    void huongdanOrder();
    void huongdantrongcay();
    void huongdanmoodat();
    void huongdanxaynhamay();
    void huongdanclickdatnha();
    void huongdansanxuat();
    lark::Task delayHuongdanNhamay();
    lark::Task delayOrderBoard();
    // The order board's part of the order stage: camera to the board, the first order chosen, a hand.
    void orderBoardTutorial();
    // A hand at the object with this tag and the camera to it.
    void pointAtTagged(const std::string& tag);
    // The mentor.
    void showNVHD0();
    lark::Task delayShowBubble();
    // Whether the line of the mentor's counter is due at the current step.
    bool mentorDue() const;
    lark::Task delayMentor();
    // The end of the tutorial: the balloon tapped at the last step, or the mentor's last line.
    void endTutorial();
    // The plot of "Odat dat" with this number, or null.
    OdatControll* tutorialPlot(int idOdat) const;

    // Rebuilds every placed object from the grid records (building).
    void loadObjLuoi();
    // Rebuilds the achievement list (it also rebuilds itself when the stock changes).
    void checkthanhtich();

    // How many bar steps are running now (each refresh below the top level starts one).
    int fillStepsRunning() const { return fillSteps_; }

private:
    void setTouchCameraEnabled(bool on);
    int fillSteps_ = 0;
};

// The farm scene's hub, or null outside the farm scene.
inline GameManagerControll* hub() {
    return GameManagerControll::instance.get();
}

}  // namespace lm
