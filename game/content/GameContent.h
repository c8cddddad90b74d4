#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "game/content/BalloonRoute.h"
#include "game/content/DailyReward.h"
#include "game/content/FactoryKind.h"
#include "game/content/FarmLayout.h"
#include "game/content/ItemIdConstants.h"
#include "game/content/LabelEntry.h"
#include "game/content/LevelIcons.h"
#include "game/content/MusicDef.h"
#include "game/content/NongSan.h"
#include "game/content/ObjShop.h"
#include "game/content/PenKind.h"
#include "game/content/PetKind.h"
#include "game/content/ShopEntry.h"
#include "game/content/SoundDef.h"
#include "game/content/Thanhtich.h"

namespace lm {

// Everything read from content/ at start: the catalogue, the shop arrays and their templates, recipes,
// pens, pets, achievements, level pictures, daily rewards, the balloon, the farm's layout, labels, sounds
// and pictures. Each ObjShop array runs parallel to its ShopEntry array (same index).
struct GameContent {
    std::vector<NongSan> DataNongSan;
    ItemIdConstants ids;

    std::vector<ObjShop> objNha, objPes, objTrangtri, objWall, objRoad;
    std::vector<ShopEntry> nhaEntries, pesEntries, trangtriEntries, wallEntries, roadEntries;
    std::vector<int> itemsTab;  // item ids of the shop's items tab, in child order

    std::vector<FactoryKind> factories;
    std::vector<PenKind> pens;
    std::vector<PetKind> pets;  // indexed like objPes
    std::vector<Thanhtich> DataThanhtich;
    std::vector<LevelIcons> DataLevel;  // indexed by level, 0 to 50
    std::vector<DailyReward> rewardDay;
    BalloonRoute balloon;
    FarmLayout layout;
    std::vector<LabelEntry> labels;
    std::vector<SoundDef> sounds;  // indexed by sound index
    MusicDef music;
    std::shared_ptr<const lark::PictureLibrary> pictures;  // every picture any record names is in it

    const FactoryKind* factory(const std::string& tag) const {
        for (const auto& f : factories)
            if (f.tag == tag) return &f;
        return nullptr;
    }
    const PenKind* pen(const std::string& obj) const {
        for (const auto& p : pens)
            if (p.obj == obj) return &p;
        return nullptr;
    }
    bool hasPicture(const std::string& name) const { return pictures && pictures->has(name); }
    // The Vietnamese text of an English panel label, or the label itself when it is not a key.
    const std::string& translate(const std::string& en) const {
        for (const auto& l : labels)
            if (l.en == en) return l.vi;
        return en;
    }
};

}  // namespace lm
