/*
 * Builds the parts of the farm scene that give something for watching a video: three manager
 * objects, video buttons on the locked seeds and on the shop's second building, and a gift dialog
 * with its opener. Each of these buttons comes from videoButton, whose tap stores a reward id
 * through a setter component and asks AdsManager for a rewarded video. The seed bars, the seed
 * dialog and the shop's first tab have to be built before build runs, because the crop and shop
 * steps look them up and do nothing when they are absent.
 */
#include "game/scenes/AdsScene.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/IdSetter.h"
#include "game/ads/IdSetter1.h"
#include "game/ads/RewardManager.h"
#include "game/ads/UnlockPanel.h"
#include "game/ads/rewardconttroler.h"
#include "game/ads/watchvideo.h"
#include "game/building/ShopController.h"
#include "game/core/Until.h"
#include "game/field/DialogCaytrong.h"
#include "game/field/FieldParts.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/FarmColors.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/DialogControll.h"

namespace lm {

using namespace farmColor;

namespace {

// The crop panels by seed bar, and the reward id of each panel's slot 0.
struct CropPanel {
    const char* name;
    int firstRewardId;
};
// Indexed by seed bar. Reward ids count up from firstRewardId, so slot 2 of bar 1 has id 10 + 2 =
// 12. The starts are 6 apart, so a panel with more than six slots would run into the ids of the
// next one.
constexpr CropPanel cropPanels[] = {{"panelcaytrong", 4}, {"panelcaytrong1", 10}, {"panelcaytrong2", 16}};

}  // namespace

lark::GameObject* AdsScene::videoButton(lark::Scene& s, lark::GameObject* parent, const std::string& name,
                                        int rewardId, bool farmHandler, lark::Vec2 anchor, lark::Vec2 pos,
                                        lark::Vec2 size) {
    // Made without a callback, because the listeners below need a setter that can only be added
    // once the button's object exists.
    lark::Button* b = UiBuilder::button(s, parent, name, "", anchor, pos, size, nullptr, green);
    lark::GameObject* obj = b->gameObject();
    if (farmHandler) {
        auto* setter = obj->addComponent<IdSetter1>();
        setter->ID = rewardId;
        b->addListener([setter] { setter->GetId(); });
    } else {
        auto* setter = obj->addComponent<IdSetter>();
        setter->ID = rewardId;
        b->addListener([setter] { setter->GetId(); });
    }
    // Added after the setter's listener, so that with listeners called in the order they were
    // added the reward id is stored before the video is asked for. The manager is looked up at the
    // tap instead of being captured; if there is none, no video is requested.
    b->addListener([] {
        if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowRewardedAds();
    });
    // The icon leaves 4 units above and below it: a height of 50 gives 42. A 48 x 48 button is
    // narrower than 96 and shows the icon alone, while a 170 x 50 one passes the limit of 100 and
    // gets the text too.
    float icon = size.y - 8;
    // A small button is the picture alone; a wide one also says what it does.
    if (size.x < 2 * size.y) {
        UiBuilder::image(s, obj, "icon", "hud.video", UiBuilder::center, {0, 0}, {icon, icon});
        return obj;
    }
    UiBuilder::image(s, obj, "icon", "hud.video", {0, 0.5f}, {icon / 2 + 4, 0}, {icon, icon});
    // The text is centred in the space right of the icon: at 170 x 50 its box is 128 wide, moved
    // right by 21, with a font size of 25.
    UiBuilder::text(s, obj, "txt", Until::text("Xem", "Watch"), UiBuilder::center, {icon / 2, 0},
                    {size.x - icon, size.y}, static_cast<int>(size.y * 0.5f), white, true);
    return obj;
}

void AdsScene::build(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    s.createObject("AdsManager")->addComponent<AdsManager>();
    s.createObject("RewardManager")->addComponent<RewardManager>();
    s.createObject("rewardconttroler")->addComponent<rewardconttroler>();
    buildCropPanels(b);
    buildGiftDialog(b);
    buildShopUnlock(b);
}

// The shop's building buttons, in their order: the second one's level lock can be lifted by a video (reward
// id 3) for the rest of the scene.
void AdsScene::buildShopUnlock(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    ShopController* shop = b.hub->shopController.get();
    lark::GameObject* tab = shop && !shop->tabScroll.empty() ? shop->tabScroll[0].get() : nullptr;
    // The path uses the names tabView gives its objects in the building scene; with other names
    // this step would end at the check below without adding a button.
    lark::GameObject* content = tab ? tab->find("viewport/content") : nullptr;
    if (!content || content->childCount() < 2) return;
    auto* unlock = s.createObject("watchvideo")->addComponent<watchvideo>();
    for (int i = 0; i < content->childCount(); ++i) unlock->buildbutton.push_back(content->child(i));
    lark::GameObject* second = unlock->buildbutton[1].get();
    // rewardedbutn and Buildunlockimage are filled in step, so entry 0 of both belongs to the
    // second building.
    unlock->Buildunlockimage.push_back(second->find("lock"));
    lark::GameObject* video =
        videoButton(s, second, "rewardedbutn", 3, false, UiBuilder::center, {0, -70}, {120, 44});
    video->setActive(false);
    unlock->rewardedbutn.push_back(video);
}

// Each seed bar is a crop panel: slot k is the bar's seed button k + 1 (the first seed is always open), its
// lock picture the seed's level lock, and its video button opens the seed before its level.
void AdsScene::buildCropPanels(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    DialogCaytrong* seeds =
        b.hub->panelHatgiong ? b.hub->panelHatgiong->getComponent<DialogCaytrong>() : nullptr;
    if (!seeds) return;
    for (int bar = 0; bar < 3; ++bar) {
        lark::GameObject* frame = b.hub->barHatgiong[bar].get();
        if (!frame) continue;
        // Names in cropPanels have to be ones that UnlockPanel::kind knows, since its result is
        // used directly.
        const UnlockPanel::Kind* kind = UnlockPanel::kind(cropPanels[bar].name);
        // Built inactive so that its awake runs with the slots filled in.
        bool wasActive = frame->activeSelf();
        frame->setActive(false);
        auto* panel = frame->addComponent<UnlockPanel>();
        panel->panel = kind->name;
        panel->hideVideosInTutorial = bar == 0;
        // Slot k is the seed after the first.
        const auto& seedButtons = seeds->seedButtons[bar];
        // Shared with the callback, which is set before the list is filled: the callback sees the
        // faces added later, and the list lives on after this function returns.
        auto faces = std::make_shared<std::vector<lark::Handle<lark::GameObject>>>();
        panel->onSlotOpened = [faces](int slot) {
            // Slots that were never wired have no entry in the list and are ignored.
            if (slot >= 0 && slot < static_cast<int>(faces->size()) && (*faces)[slot])
                (*faces)[slot]->setActive(true);
        };
        // Stops at the shorter of the panel's slots and the bar's seeds after the first: with 6
        // slots and 5 seed buttons, slots 0 to 3 are wired.
        for (int slot = 0; slot < kind->slots && slot + 1 < static_cast<int>(seedButtons.size()); ++slot) {
            lark::GameObject* seed = seedButtons[slot + 1].get();
            auto* parts = seed ? seed->getComponent<SeedButtonParts>() : nullptr;
            lark::GameObject* face = parts ? parts->face.get() : nullptr;
            lark::GameObject* lock = parts ? parts->lock.get() : nullptr;
            // Ends the bar instead of skipping the seed: faces, imglock and videobtn are matched
            // by slot number, and a gap would shift later seeds onto the wrong entries.
            if (!face || !lock) break;
            faces->push_back(face);
            panel->imglock.push_back(lock);
            lark::GameObject* video =
                videoButton(s, seed, "rewardedbutton", cropPanels[bar].firstRewardId + slot, false,
                            UiBuilder::center, {36, 22}, {48, 48});
            video->setActive(false);
            panel->videobtn.push_back(video);
        }
        // Puts back the state the bar had, so that a hidden bar is not shown by this step.
        frame->setActive(wasActive);
    }
}

void AdsScene::buildGiftDialog(GamePlayBuild& b) {
    lark::Scene& s = b.scene;
    GameManagerControll* hub = b.hub;
    // Grows the table to 21 entries if it is shorter and never shrinks it, so dialogs already
    // stored there stay.
    if (static_cast<int>(hub->dialog.size()) <= giftDialog) hub->dialog.resize(giftDialog + 1);
    lark::GameObject* panel =
        GamePlayScene::dialogFrame(b, giftDialog, "DialogVideoGift", "Reward", {760, 440});
    UiBuilder::label(s, panel, "question", "Want to watch a video to receive gifts?", UiBuilder::center,
                     {0, 110}, {680, 56}, 28, ink);
    struct Gift {
        const char* name;
        const char* picture;
        const char* amount;
        int rewardId;
    };
    // Reward ids 0 to 2; id 3 is the shop's unlock and the seeds start at 4.
    const Gift gifts[] = {
        {"coin", "hud.coin", "+500", 0}, {"diamod", "hud.diamond", "+5", 1}, {"gem", "hud.gem", "+10", 2}};
    for (int i = 0; i < 3; ++i) {
        // The cards stand at -230, 0 and 230; at 200 wide they leave gaps of 30.
        float x = -230.0f + 230.0f * static_cast<float>(i);
        lark::GameObject* card = UiBuilder::image(s, panel, gifts[i].name, "", UiBuilder::center, {x, -40},
                                                  {200, 220}, {0.8f, 0.62f, 0.42f, 1})
                                     ->gameObject();
        UiBuilder::image(s, card, "icon", gifts[i].picture, UiBuilder::center, {0, 40}, {90, 90});
        UiBuilder::text(s, card, "amount", gifts[i].amount, UiBuilder::center, {0, -25}, {180, 44}, 32, white,
                        true);
        videoButton(s, card, "rewardedbutton", gifts[i].rewardId, false, UiBuilder::center, {0, -80},
                    {170, 50});
    }

    lark::Button* open = UiBuilder::button(s, b.display, "btnVideoGift", "hud.video", UiBuilder::topLeft,
                                           {70, -170}, {90, 90}, nullptr);
    auto* opener = open->gameObject()->addComponent<DialogControll>();
    opener->gameManager = hub;
    // Read after dialogFrame has run for this index; before that the entry may be just the empty
    // one added by the resize.
    opener->dialog = hub->dialog[giftDialog];
    open->addListener([opener] { opener->enableDialog(); });
    // Like the other gameplay buttons, it comes with the confirmation at the end of the tutorial.
    open->gameObject()->setActive(false);
    hub->gamePlayButtons.push_back(open->gameObject());
}

}  // namespace lm
