#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"
#include "game/content/Caytrong.h"
#include "game/field/SpeedUpTarget.h"

namespace lark {
class Animator;
class AudioSource;
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
}  // namespace lark

namespace lm {

struct NongSan;

// A plot's state: empty, growing, ripe, a tree waiting for water, a withered tree. nameOf() is the name
// the automation reads.
enum class Ttodat { null, caypt, thuhoach, tuoinuoc, cayheo };
const char* nameOf(Ttodat t);
std::ostream& operator<<(std::ostream& out, Ttodat t);

// A plot of land: one crop at a time, growing on the wall clock through its stage pictures, planted and
// harvested by the tools dragged over it; on "odat3" plots a fruit tree that must be watered after each
// harvest.
class OdatControll : public SpeedUpTarget {
public:
    int idOdat = 0;                                    // the plot's number in its group
    lark::Prefab objHatroi;                            // the seed that falls onto the plot after planting
    lark::Prefab objChotuoinuoc;                       // the water bubble of a tree waiting for water
    lark::Prefab objXeng;                              // the shovel bubble of a withered tree
    lark::Prefab animXengxuc;                          // the shovel digging a tree out
    lark::Handle<lark::BoxCollider2D> boxClick;        // the touch area
    std::string loodat = "Odat dat";                   // plot group: "Odat dat", "Odat dat 1" or "Odat dat 2"
    Ttodat ttodat = Ttodat::null;                      // the plot's state
    lark::Handle<lark::SpriteRenderer> anhCay;         // the plant's picture
    lark::Handle<lark::Animator> animOdat;             // planting and harvesting animations
    int idCay = 0;                                     // item id of the crop on the plot
    int kcpt = 0;                                      // diamond price of finishing the growth now
    lark::Handle<lark::AudioSource> audio;             // the plot's own sound
    Caytrong caytrong;                                 // the crop's stage pictures
    lark::Handle<lark::GameObject> tuoinuoc;           // the water or shovel bubble now shown
    float mouseTime = 0;                               // when the press began (tap rule)
    lark::Vec2 vitricu;                                // where the press began (tap rule)
    bool checkShowShopcaytrong = false;                // the seed bar is open for this plot
    int timeDachay = 0, timeClock = 0, timeStart = 0;  // growth: time run, time left, start stamp
    int timeDachayHeo = 0, timeClockHeo = 0, timeStartHeo = 0;  // the same for withering
    int timeCay = 0;                                            // the crop's full growth time
    bool chayheo = false;                                       // the withering countdown runs
    bool vachamtuoicay = false;                                 // a watering contact is being handled

    void awake() override;
    void start() override;
    // Steps the running countdowns once a second of game time; a hidden plot catches up when shown.
    void update() override;
    void describe(nlohmann::json& out) const override;

    void loadCay();
    void trongcay(int id);
    void caypt(int id);
    // One step of the growth countdown; the countdown ends once the crop is ripe.
    void chayCaypt(int id);
    int getKcpt() override;
    void buyKcpt() override;
    void speedTime() override;
    void thuhoach();
    void destroyCaytrong();
    void chayCayheo();
    // One step of the withering countdown.
    void chaycayheo();
    void chotuoinuoc();
    void tuoinuocphattrien();
    void xoaCayll();
    lark::Task delayXoacayll();
    void sinhObjTuoinuoc();
    void sinhObjXeng();
    void destroyCanvastuoinuoc();
    lark::Task delayDestroyCanvastuoinuoc();
    lark::Task delayVachamtuoicay();
    lark::Task delayCheckHuongdan();
    void playAudio();
    void huongdan();

    void onTriggerStay(lark::Collider2D& other) override;
    void onMouseDown() override;
    void onMouseUp() override;

    bool isTree() const;
    // The picture the crop shows now, empty on an empty plot.
    const std::string& picture() const;

private:
    // The catalogue record of a crop id, or null (with a message) for an id that is no crop.
    const NongSan* cropRecord(int id, const char* what) const;
    // One step of the growth countdown: the stage picture for timeClock, or the ripe crop at 0.
    void showGrowthStage();
    void restartGrowthCountdown();
    // The growth and withering countdowns, recomputed from their stamps and the wall clock.
    void readGrowthClock();
    void readWitherClock();
    void setPicture(const std::string& picture);
    void showCrop(const std::string& picture);
    void removeBubble();
    void attachBubble(const lark::Prefab& bubble, bool shovel);
    void spawnHatroi(const std::string& icon);
    void tap();
    lark::Vec3 position() const;

    lark::CoroutineHandle bubbleDelay_;
    // The running countdowns and the game time of their next step.
    bool growth_ = false, withering_ = false;
    double nextGrowthStep_ = 0, nextWitherStep_ = 0;
    bool digging_ = false;
};

}  // namespace lm
