#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lark {

// Pictures turned (and mirrored, and scaled to the size asked) the way SDL's software renderer turns them
// for a turned copy, kept so that one serves every copy and every clip area of a frame. SDL turns the
// picture afresh each time; what it turns depends only on the picture, the size asked (whole pixels, with
// the exact size for the centre), the angle and the mirroring, and it places the result at the copy's
// position truncated to whole pixels. So SDL itself turns it once here, onto a transparent surface with no
// blending, and the copies blend that as SDL would blend its own (SoftBlit).
class TurnedPictures {
public:
    struct Turned {
        SDL_Surface* pixels = nullptr;  // ARGB8888, the whole box SDL blends
        int dx = 0, dy = 0;             // its top-left from the copy's position in whole pixels
        std::size_t bytes = 0;
        std::uint64_t source = 0, group = 0, lastUsed = 0, made = 0;
    };

    TurnedPictures() = default;
    ~TurnedPictures();
    TurnedPictures(const TurnedPictures&) = delete;
    TurnedPictures& operator=(const TurnedPictures&) = delete;

    // src (ARGB8888) turned as SDL_RenderCopyExF draws it into a w x h box at `angle` degrees (clockwise
    // on screen) with `flip`, filtered with scale mode `mode` (-1: the one a new texture takes); source
    // names these pixels (they never change under one name), group the picture they were made from at
    // whatever size (0: none). Null when SDL could not make it or would not turn it: the caller draws
    // with SDL then.
    const Turned* get(std::uint64_t source, std::uint64_t group, SDL_Surface* src, float w, float h,
                      double angle, SDL_RendererFlip flip, int mode, std::uint64_t frame);
    // SDL copies instead of turning when there is neither an angle nor a mirror to apply.
    static bool turns(double angle, SDL_RendererFlip flip);
    // On by default: a picture at the size asked is turned here, as SDL turns it; off, SDL turns every one
    // (for comparing).
    void setOwnTurn(bool on) { ownTurn_ = on; }
    // A larger turned picture is left to SDL each time: kept, it would take much of the picture budget.
    static constexpr std::size_t largestBytes = 4u << 20;

    // At the end of a frame: a turned picture drawn in the last frame and not in this one, whose picture
    // (at any size) was turned anew in this one, was one step of an animation and goes.
    void endFrame(std::uint64_t frame);
    // Drops the least recently drawn until at most maxBytes are kept, never one drawn in the last two
    // frames.
    void shrink(std::size_t maxBytes, std::uint64_t frame);
    void dropSource(std::uint64_t source);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return kept_.size(); }
    bool empty() const { return kept_.empty(); }
    // Turned pictures made since the last endFrame, and in the frame before it.
    int madeThisFrame() const { return made_; }

private:
    struct Key {
        std::uint64_t source;
        std::uint32_t w, h;  // the float sizes' bits
        std::uint64_t angle;
        int flip;
        int mode;
        bool operator==(const Key& o) const {
            return source == o.source && w == o.w && h == o.h && angle == o.angle && flip == o.flip &&
                   mode == o.mode;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    using Map = std::unordered_map<Key, Turned, KeyHash>;

    bool turn(SDL_Surface* src, float w, float h, double angle, SDL_RendererFlip flip, int mode,
              std::uint64_t source, Turned& out);
    bool ensureScratch(int w, int h);
    void freeScratch();
    void drop(Map::iterator it);

    Map kept_;
    std::size_t bytes_ = 0;
    int made_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>>
        turnedNow_;  // source, group turned anew in this frame
    // Where SDL turns them: a surface of our own with its software renderer, and the picture as its
    // texture (kept while the same picture is turned at other angles).
    SDL_Surface* scratch_ = nullptr;
    SDL_Renderer* scratchRenderer_ = nullptr;
    SDL_Texture* scratchTexture_ = nullptr;
    std::uint64_t scratchSource_ = 0;
    SDL_ScaleMode scratchDefaultMode_ = SDL_ScaleModeNearest;  // the one its texture took when made
    bool defaultModeKnown_ = false;
    bool ownTurn_ = true;
};

}  // namespace lark
