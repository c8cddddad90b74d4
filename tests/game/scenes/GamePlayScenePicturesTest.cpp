/*
 * Checks that each picture name used by the built farm, or by a template it can spawn, exists in
 * the picture library. The audit walks the live scene tree first and queues the templates held by
 * the hub and by the plots it meets. It then builds the queued templates one at a time, walks each
 * in the same way, which may queue more, and destroys it. Unknown names are collected with their
 * path in the tree, so one run reports them all.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/FarmHarness.h"
#include "game/field/OdatControll.h"
#include "game/hub/GameManagerControll.h"
#include "game/scenes/GameScenes.h"

namespace lm {
namespace {

// Walks the farm and every template reachable from it, collecting the picture names that do not resolve.
class PictureAudit {
public:
    // Only a reference is kept, so the library must outlive the audit.
    explicit PictureAudit(const lark::PictureLibrary& pictures) : pictures_(pictures) {}

    void visit(const lark::GameObject& g, const std::string& where) {
        std::string path = where + "/" + g.name();
        for (const lark::SpriteRenderer* s : g.getComponents<lark::SpriteRenderer>()) check(s->picture, path);
        for (const lark::Image* i : g.getComponents<lark::Image>()) check(i->picture, path);
        // Templates are fields of a component, not children of the object, so the walk over
        // children would miss them. A new template field on the hub or on the plot has to be added
        // to these lists to be audited.
        if (const auto* hub = g.getComponent<GameManagerControll>()) {
            for (const lark::Prefab* p :
                 {&hub->objText, &hub->objAddCGD, &hub->objThuhoach, &hub->objLuoiliem, &hub->cvGiothuhoach,
                  &hub->objLuoiliemThuhoach, &hub->objGiothuhoach, &hub->objTuoinuoc, &hub->binhtuoinuoc,
                  &hub->objVatpham, &hub->odatTrong, &hub->odat2, &hub->odat3, &hub->animMoodat,
                  &hub->canvasTime})
                queue(*p);
            for (const lark::Prefab& p : hub->arEff) queue(p);
            for (const lark::Prefab& p : hub->loaiHatGiong) queue(p);
            for (const auto* shop :
                 {&hub->objNha, &hub->objPes, &hub->objTrangtri, &hub->objWall, &hub->objRoad})
                for (const ObjShop& entry : *shop) queue(entry.obj);
        }
        if (const auto* plot = g.getComponent<OdatControll>())
            for (const lark::Prefab* p :
                 {&plot->objHatroi, &plot->objChotuoinuoc, &plot->objXeng, &plot->animXengxuc})
                queue(*p);
        for (int i = 0; i < g.childCount(); ++i) visit(*g.child(i), path);
    }

    // Builds each queued template in the scene, audits the tree, and removes it again.
    void drain(lark::Scene& scene) {
        while (!pending_.empty()) {
            // Copied out before the pop, since visiting the template may push to the same vector.
            lark::Prefab p = pending_.back();
            pending_.pop_back();
            lark::GameObject* root = scene.instantiate(p, {0, 0, 0});
            ASSERT_NE(root, nullptr) << "template " << p.name << " built nothing";
            visit(*root, "template " + p.name);
            scene.destroy(root);
        }
    }

    const std::vector<std::string>& missing() const { return missing_; }

private:
    void check(const std::string& picture, const std::string& path) {
        // An empty name means that no picture is set and is not reported.
        if (!picture.empty() && !pictures_.has(picture)) missing_.push_back(path + ": '" + picture + "'");
    }
    void queue(const lark::Prefab& p) {
        // Each template name is queued once, which also ends the loop when templates refer to each
        // other. Unset templates are skipped.
        if (p && seen_.insert(p.name).second) pending_.push_back(p);
    }

    const lark::PictureLibrary& pictures_;
    std::set<std::string> seen_;
    std::vector<lark::Prefab> pending_;
    std::vector<std::string> missing_;
};

TEST(GamePlayScenePictures, everyPictureOfTheFarmAndItsTemplatesIsInTheContent) {
    const ContentLoadResult& content = sharedContent();
    ASSERT_TRUE(content.ok()) << content.error;
    test::FarmHarness h;
    // The developer aids only add objects, so this build holds every object a player's farm has.
    h.startFarm(true);

    PictureAudit audit(*content.content->pictures);
    // The scene must be walked before the drain, because this walk fills the queue.
    for (const auto& root : h.scene().roots()) audit.visit(*root, "");
    audit.drain(h.scene());

    std::string report;
    for (const std::string& m : audit.missing()) report += m + "\n";
    EXPECT_TRUE(audit.missing().empty()) << "pictures missing from pictures.json:\n" << report;
}

}  // namespace
}  // namespace lm
