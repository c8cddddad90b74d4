#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"

namespace lm {

class OdatControll;
class MouseDownOdatkhoa;
class SpeedUpTarget;

// The field's part of the hub: the seed bar, the tool templates, the plot groups and their locked queues,
// and the time-left popup, with their operations. The hub inherits it, so every call site reads
// `gm->objOdatclick`; the field's own objects reach it through `current`.
class FieldHub {
public:
    // The farm scene's field part while the scene lives (the hub is it), or null.
    static inline FieldHub* current = nullptr;

    // Seed bar, tool templates and the tool popups.
    lark::Handle<lark::GameObject> panelHatgiong;  // the seed bar panel
    std::array<lark::Handle<lark::GameObject>, 3>
        barHatgiong;                           // its three bars (field crops, trees, late crops)
    std::array<lark::Prefab, 3> loaiHatGiong;  // the dragged seed of each plot group
    lark::Prefab objLuoiliem;                  // popup with the sickle over a ripe plot
    lark::Prefab cvGiothuhoach;                // popup with the harvest basket over a ripe tree
    lark::Prefab objLuoiliemThuhoach;          // the dragged sickle
    lark::Prefab objGiothuhoach;               // the dragged basket
    lark::Prefab objTuoinuoc;                  // popup with the watering can and shovel over a thirsty tree
    lark::Prefab binhtuoinuoc;                 // the dragged watering can
    lark::Prefab objVatpham;                   // the bonus item that flies out of a harvest
    std::vector<std::string> spVatpham;        // pictures of the bonus items
    lark::Handle<lark::GameObject> vatpham;    // the bonus item now in flight
    // The plot groups, their locked queues and the plot being opened.
    lark::Handle<OdatControll> objOdatclick;  // the last touched plot; popups and tools act on it
    lark::Prefab odatTrong, odat2, odat3;     // plot templates of "Odat dat", "Odat dat 1", "Odat dat 2"
    lark::Handle<lark::GameObject> tfOdat, tfOdat1, tfOdat2;                     // the three groups' parents
    std::vector<lark::Handle<lark::GameObject>> odatKhoa, odatKhoa1, odatKhoa2;  // each group's locked queue
    lark::Handle<MouseDownOdatkhoa> objOdatKhoaclick;  // the locked plot whose dialog is open
    lark::Prefab animMoodat;                           // the 3 s opening animation of a locked plot
    lark::Handle<lark::GameObject> animodat;           // that animation while it plays
    int coin = 0, gem = 0;                             // the price confirmed in the opening dialog
    // The time-left popup and the object it was opened for.
    lark::Prefab canvasTime;   // the time-left popup
    int kcptObj = 1;           // its diamond price
    int timeptConvat = 0;      // full cycle time of the animal or well it shows
    std::string nameConvat;    // name of that animal or well
    bool checkConvat = false;  // the popup belongs to an animal or the well, not a plot

    // A plot group's template, parent and locked queue by the group's name, or null.
    const lark::Prefab* getOdat(const std::string& name) const;
    lark::GameObject* getTflodat(const std::string& name) const;
    std::vector<lark::Handle<lark::GameObject>>* getArOdatkhoa(const std::string& name);
    // Seed bar and tools.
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
    // The time-left popup.
    void showCanvasTime(lark::GameObject* obj, int timeLife, bool convat);
    void buyKcpt();
    void speedTime();
    // Locked plots.
    void setDialogMokhoaOdat(int c, int g);
    void btnYesMoOdatClick();
    lark::Task delayAnimMoodat(lark::Handle<lark::GameObject> obj);
    // Tutorial: the camera and a hand go to the first locked plot of "Odat dat" after 1 s.
    lark::Task delayMoodat();
    // Rebuilds the opened plots of a group from the store; closes the plot-opening dialog.
    void loadOdatKhoa(const std::string& nameLodat);
    void btnNoMoodatClick(lark::GameObject* dialogObj);
};

}  // namespace lm
