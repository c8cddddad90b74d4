#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/content/DataNongSan.h"

namespace lark {
class Image;
class ScrollRect;
class Text;
}  // namespace lark

namespace lm {

// The warehouse dialog: every item held, in three tabs of cells, and the sell pop-up of a tapped cell.
class KhoController : public lark::Behaviour {
public:
    static inline lark::Handle<KhoController> instance;

    const DataNongSan* dataNongSan = nullptr;
    std::array<lark::Handle<lark::Image>, 3> spTab;
    std::string spTabOn, spTabOff;
    lark::Handle<lark::ScrollRect> tabScroll;
    lark::Handle<lark::Text> txtNoVp;
    lark::Prefab item;      // one cell: child 0 the icon, child 1 the stock
    lark::Prefab infoItem;  // the sell pop-up
    lark::Handle<lark::GameObject> contentKho;
    lark::Handle<lark::GameObject> tfBginfo;  // where pop-ups are put, above the list
    int idTabOdl = 0;
    int coutItem = 0;
    int countOld = 3;
    lark::Handle<lark::GameObject> info;

    // The content height of a listing of n cells: three rows show without scrolling, 107 for each row more.
    static float contentHeight(int n);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;

    void btnTabClick(int id);
    void btnItemKhoClick(lark::GameObject* itemkho);
    void btnCloseClick();
    void dragScrollRect();
    void reloadƯhenCellItem();
    void loadData();
    void loadDataMaterials();
    void loadDataProductrs();
    void delItemKhoInScroll();
    void changeSizeScroll();

private:
    void listRange(int from, int to, const char* emptyV, const char* emptyE);
    void destroyInfo();
    lark::Task delayTab0();
};

}  // namespace lm
