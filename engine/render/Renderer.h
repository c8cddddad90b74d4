#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "engine/render/SdlPainter.h"
#include "engine/ui/InterfaceIndex.h"

namespace lark {

class Scene;
class GameObject;
class Graphic;
class SpriteRenderer;

// Draws a scene: world sprites and canvases sorted by sorting layer, order and depth, through the camera.
// The output is Screen::width() x Screen::height() pixels.
class Renderer {
public:
    Renderer(SdlPainter& painter, const PictureLibrary& pictures);

    // Where the camera stands over which screen: two frames alike in it show the world alike.
    struct View {
        Vec3 camera;
        float size = 0, width = 0, height = 0;
        bool operator==(const View&) const = default;
        static View current();
    };

    enum class When { Always, Changed };
    // Works out what the frame shows and draws it; with When::Changed a frame that would look exactly like
    // the last one drawn is not drawn again. True when it drew.
    bool draw(Scene& scene, When when = When::Always);
    // Whether the scene would now look different from the last frame drawn (draws nothing).
    bool changed(Scene& scene);
    // Targets that keep their pixels between frames (the software renderer's) may have only the part that
    // changed drawn again.
    void setPartial(bool partial) { partial_ = partial; }
    // The pixels the last draw changed: the whole view, or a few rectangles round what moved.
    const std::vector<SDL_Rect>& lastAreas() const { return lastAreas_; }
    // On by default where only the changed part is drawn: a view panned by whole pixels (or a list dragged
    // inside its clip) moves the pixels it keeps and draws only what came in and what did not move with
    // them. Off, such a frame is drawn as before (for comparing).
    void setScrolling(bool on) { scrolling_ = on; }
    // On by default: a frame with steps more or less than the last is drawn only round what came, went or
    // changed. Off, such a frame is drawn in full (for comparing).
    void setAligning(bool on) { aligning_ = on; }
    // How far the last draw moved the pixels it kept ({0, 0}: not at all; after a list dragged inside its
    // clip, those inside the clip), and the rectangles it drew: after a pan or such a drag only those,
    // though more changed; after a change in areas, the cells round what changed (lastAreas() is a few
    // rectangles round them); else the same as lastAreas().
    SDL_Point lastScroll() const { return scrolled_; }
    const std::vector<SDL_Rect>& drawnAreas() const {
        return scrolled_.x || scrolled_.y || inCells_ ? drawnAreas_ : lastAreas_;
    }

    struct Stats {
        int sprites = 0;   // drawn (inside the view)
        int graphics = 0;  // interface images and texts drawn
        int culled = 0;    // sprites outside the view
    };
    const Stats& stats() const { return stats_; }

    // One drawing step of a frame. A frame is the list of its steps, so two frames that look alike compare
    // equal step by step: whatever changes what is seen (a transform, a picture, a colour, a text, an
    // object made, hidden or destroyed, the camera, the screen size) changes the list.
    struct Command {
        enum class Kind { Clear, Picture, Text, Clip, Unclip };
        Kind kind = Kind::Clear;
        const Picture* picture = nullptr;
        std::uint64_t serial = 0;
        Placement at;
        Color color;
        FillSpec fill;
        std::string text;
        TextStyle style;
        SDL_FRect box{};
        SDL_Rect clip{};
        bool operator==(const Command& o) const;
    };

    // The steps the scene's frame is made of now, in drawing order (draws nothing), for checks of what it
    // shows.
    std::vector<Command> steps(Scene& scene);

private:
    struct Item {
        int rank = 0;
        int order = 0;
        float z = 0;
        int seq = 0;
        int n = 0;                             // place in the list before sorting: ties keep it
        int sprite = -1;                       // into sprites_; -1 for a block of interface graphics
        int firstGraphic = 0, graphicEnd = 0;  // a block of drawnUi_
    };
    struct SpriteEntry {
        GameObject* object;
        SpriteRenderer* sprite;
        int seq;
        // What its picture's and layer's names were found to be, until a name or a library changes.
        std::string picture, layer;
        std::uint64_t pictures = 0, sizes = 0;
        const Picture* found = nullptr;
        Vec2 nativeSize;
        int rank = 0;
    };
    void record(Scene& scene);
    void listSprites(Scene& scene);
    void listSprites(GameObject& g);
    // Draws the frame's steps in full, inside one area, or inside all the areas in one batch.
    void replay(const SDL_Rect* area, const std::vector<SDL_Rect>* areas = nullptr);
    bool changedAreas(std::vector<SDL_Rect>& areas);
    // With steps come or gone since the last frame (a sprite shown or hidden, a text, a dialog's parts):
    // the two lists lined up, what is in only one of them drawn again where it was or is; false past `most`
    // steps gone and come, or when the areas pass half the view.
    bool alignedAreas(std::vector<SDL_Rect>& areas, int most);
    // The fewest steps gone and come that turn the last frame's steps [from, n) into this frame's
    // [from, m), into lineUp_ in drawing order; false past `most` of them.
    bool lineUp(std::size_t from, std::size_t n, std::size_t m, int most);
    // With the view panned since the last frame: the whole pixels (dx, dy) the world moved by and the areas
    // to draw once the kept pixels are moved by as much; false when that is not worth it or would not give
    // the same pixels.
    bool pannedAreas(const View& view, int& dx, int& dy, std::vector<SDL_Rect>& areas);
    // With the view where it was: when what moved is one clipped run of steps (a list dragged inside its
    // mask), all of it by the same whole pixels (dx, dy) once placed, the clip to move the kept pixels in
    // and the areas to draw once they are moved; false when that is not worth it or would not give the
    // same pixels.
    bool clippedAreas(SDL_Rect& clip, int& dx, int& dy, std::vector<SDL_Rect>& areas);
    // Cells of the view to draw, marked and turned into rectangles; mark() is false once past half the view.
    void startMarking();
    bool mark(const SDL_Rect& r);
    void marksToAreas(std::vector<SDL_Rect>& areas) const;
    // The pixels a picture or text step can touch.
    SDL_FRect boundsOf(const Command& c);
    // Draws this frame's steps only inside the areas (whole cells of the painter's plan).
    void drawInAreas(const std::vector<SDL_Rect>& areas);
    void recordSprite(SpriteEntry& entry);
    void recordGraphic(const InterfaceIndex::Found& found);
    void applyClip(const InterfaceIndex::Found& found);
    Command& push(Command::Kind kind);

    SdlPainter& painter_;
    const PictureLibrary& pictures_;
    std::vector<Item> items_;
    // Every sprite of the scene in tree order and each object's place in it, listed again only when the
    // scene changes shape; the interface's graphics of this frame in drawing order.
    std::vector<SpriteEntry> sprites_;
    std::unordered_map<const GameObject*, int> seq_;
    int objects_ = 0;
    const Scene* listedScene_ = nullptr;
    std::uint64_t listedShape_ = 0;
    std::vector<InterfaceIndex::Found> drawnUi_;
    // Where the camera stood over which screen when the last frame was drawn.
    View drawnView_;
    std::vector<SDL_FRect> bounds_;  // of this frame's pictures, while drawing only round what moved
    // This frame's steps and the last drawn frame's; swapped after drawing so strings keep their buffers.
    std::vector<Command> frame_, drawn_;
    std::size_t used_ = 0, drawnUsed_ = 0;
    // The two frames' steps lined up: runs of steps in both (was and is set), or one step only in the last
    // frame (is -1) or only in this one (was -1); and the search's furthest reach for each number of edits.
    struct Paired {
        int was = -1, is = -1, count = 1;
    };
    std::vector<Paired> lineUp_;
    std::vector<int> reach_;
    bool everDrawn_ = false;
    // The camera's size at the last draw (a change is a zoom), and whether that draw left pictures to be
    // made at their own size.
    float drawnZoom_ = 0;
    bool owed_ = false;
    bool partial_ = false;
    std::vector<SDL_Rect> lastAreas_, drawnAreas_;
    bool scrolling_ = true, aligning_ = true;
    std::vector<std::uint8_t> dirty_;  // cells of the view to draw after a pan
    int cellsX_ = 0, cellsY_ = 0;
    long marked_ = 0;
    std::vector<std::pair<int, int>> pairs_;        // the last frame's steps against this one's
    std::vector<std::pair<SDL_Point, int>> votes_;  // offsets a moved run's steps moved by
    std::vector<std::uint8_t> uniform_;  // of the steps under it, those that look the same all over the clip
    std::vector<SDL_Rect> edges_;        // of a moved fill, where its rounded edges moved otherwise
    SDL_Point scrolled_{0, 0};
    bool inCells_ = false;  // the last draw drew drawnAreas_, finer than what went to the screen
    Stats stats_, recordedStats_;
    bool clipped_ = false;
    SDL_Rect clip_{};
};

}  // namespace lark
