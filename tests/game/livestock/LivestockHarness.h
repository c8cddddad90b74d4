/*
 * Puts pens and wells straight onto grid cells of a test farm, without going through the shop or a
 * drag, and writes the stored keys their animals read. A test normally prepares and starts the
 * farm, records fed animals, and then places the pen, which picks those keys up by its cell
 * number. Input, clock, stock and restarts come from the field harness underneath.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/content/GameContent.h"
#include "game/core/Until.h"
#include "game/field/FieldHarness.h"
#include "game/livestock/ChuongController.h"
#include "game/livestock/MouseDownConvat.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LivestockScene.h"
#include "game/surroundings/GiengController.h"
#include "game/ui/SoundController.h"

namespace lm::test {

// The farm with pens and wells put on cells the way placement leaves them.
class LivestockHarness : public FieldHarness {
public:
    // A placed object of the shop entry named obj on grid cell `cell`, standing at pos.
    lark::GameObject* place(const std::string& obj, int cell, lark::Vec2 pos, bool justBought = false) {
        const GameContent& c = *sharedContent(GameOptions{}.contentDir).content;
        for (std::size_t i = 0; i < c.nhaEntries.size(); ++i) {
            // The index counts here, not just the entry: hub().objNha is read at the same
            // position, so the two lists must stay in the same order.
            const ShopEntry& e = c.nhaEntries[i];
            if (e.obj != obj) continue;
            lark::GameObject* o =
                LivestockScene::placeShell(scene(), e.tag, hub().objNha[i], e.picture, e.size, pos);
            // The cell is set before the frame below runs, so the controller already has its own
            // cell when it reads stored times.
            if (auto* pen = o->getComponent<ChuongController>()) pen->idChuong = cell;
            if (auto* well = o->getComponent<GiengController>()) {
                well->idgieng = cell;
                well->checkInstanceObj = justBought;
            }
            frame();
            return o;
        }
        ADD_FAILURE() << "no shop entry " << obj;
        return nullptr;
    }
    ChuongController* pen(const std::string& obj, int cell, lark::Vec2 pos = {1.6f, 0.8f}) {
        lark::GameObject* o = place(obj, cell, pos);
        return o ? o->getComponent<ChuongController>() : nullptr;
    }
    // A well marked as just bought begins a cycle, while one placed on a cell with no stored stamp
    // is ready at once.
    GiengController* well(int cell, lark::Vec2 pos = {4.6f, 0.9f}, bool justBought = false) {
        lark::GameObject* o = place("gieng", cell, pos, justBought);
        return o ? o->getComponent<GiengController>() : nullptr;
    }
    // An animal fed `ago` seconds before now (or with start stamp 0 when ago < 0).
    void fed(int cell, int n, int ago) {
        // fed(41, 1, 60) writes "choan411" = 1 and a "timeStartConvat411" 60 s in the past.
        store().setInt("choan" + std::to_string(cell) + std::to_string(n), 1);
        store().setInt("timeStartConvat" + std::to_string(cell) + std::to_string(n),
                       ago < 0 ? 0 : Until::timeNow() - ago);
    }
    // A running serial, so tests compare two readings rather than expect a fixed number.
    std::uint64_t plays(int sound) { return SoundController::instance->SoundAudio[sound]->playSerial(); }
    // Declaring this overload hides the base class's versions of the same name, which the using
    // line below brings back.
    lark::Vec2 at(MouseDownConvat* c) { return FieldHarness::at(c->gameObject()); }
    using FieldHarness::at;
};

}  // namespace lm::test
