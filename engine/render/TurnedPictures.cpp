#include "engine/render/TurnedPictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lark {

namespace {

template <class T>
std::uint64_t bitsOf(T v) {
    static_assert(sizeof(T) <= sizeof(std::uint64_t));
    std::uint64_t out = 0;
    std::memcpy(&out, &v, sizeof v);
    return out;
}

// Larger scratch surfaces are given back after use: a one-off large turned picture should not hold them.
constexpr int keptScratchSide = 512;

}  // namespace

std::size_t TurnedPictures::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.source * 0x9E3779B97F4A7C15ull;
    for (std::uint64_t v : {std::uint64_t{k.w}, std::uint64_t{k.h}, k.angle,
                            static_cast<std::uint64_t>(k.flip * 4 + k.mode + 1)})
        h = (h ^ v) * 0x100000001B3ull + (h >> 29);
    return static_cast<std::size_t>(h);
}

TurnedPictures::~TurnedPictures() {
    clear();
    freeScratch();
}

bool TurnedPictures::turns(double angle, SDL_RendererFlip flip) {
    // The same test SDL makes before turning at all.
    return flip != SDL_FLIP_NONE || static_cast<int>(angle / 360) != angle / 360;
}

const TurnedPictures::Turned* TurnedPictures::get(std::uint64_t source, std::uint64_t group, SDL_Surface* src,
                                                  float w, float h, double angle, SDL_RendererFlip flip,
                                                  int mode, std::uint64_t frame) {
    if (!turns(angle, flip)) return nullptr;
    Key key{source,
            static_cast<std::uint32_t>(bitsOf(w)),
            static_cast<std::uint32_t>(bitsOf(h)),
            bitsOf(angle),
            static_cast<int>(flip),
            mode};
    if (auto it = kept_.find(key); it != kept_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    Turned t;
    if (!turn(src, w, h, angle, flip, mode, source, t)) return nullptr;
    t.source = source;
    t.group = group;
    t.lastUsed = t.made = frame;
    bytes_ += t.bytes;
    ++made_;
    if (std::find(turnedNow_.begin(), turnedNow_.end(), std::pair{source, group}) == turnedNow_.end())
        turnedNow_.emplace_back(source, group);
    return &kept_.emplace(key, t).first->second;
}

namespace {

// The box SDL's rotation makes for a w x h picture turned about `center`, from the corner of the copy's
// box: its pixel centres at the corners turned, rounded outwards; at multiples of 90 degrees the picture's
// own sides. Worked out as SDL does, in doubles.
SDL_Rect turnedBox(int w, int h, double angle, double cx, double cy) {
    const double rad = angle * (3.14159265358979323846264338327950288 / 180.0);
    const double s = std::sin(rad), c = std::cos(rad);
    double x[4], y[4];
    const double px[4] = {0.5, w - 0.5, 0.5, w - 0.5}, py[4] = {0.5, 0.5, h - 0.5, h - 0.5};
    for (int i = 0; i < 4; ++i) {
        double sx = px[i] - cx, sy = py[i] - cy;
        x[i] = c * sx - s * sy + cx;
        y[i] = s * sx + c * sy + cy;
    }
    int minx = static_cast<int>(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
    int maxx = static_cast<int>(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
    int miny = static_cast<int>(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
    int maxy = static_cast<int>(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
    SDL_Rect box{minx, miny, maxx - minx, maxy - miny};
    int quarter = static_cast<int>(angle / 90);
    if (quarter == angle / 90) {
        quarter %= 4;
        box.w = quarter & 1 ? h : w;
        box.h = quarter & 1 ? w : h;
    }
    return box;
}

}  // namespace

bool TurnedPictures::turn(SDL_Surface* src, float w, float h, double angle, SDL_RendererFlip flip, int mode,
                          std::uint64_t source, Turned& out) {
    // SDL truncates the box to whole pixels and turns about the exact centre; a box under a pixel is left
    // to SDL.
    const int wi = static_cast<int>(w), hi = static_cast<int>(h);
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(src) || wi <= 0 || hi <= 0 ||
        !std::isfinite(angle) || std::max(wi, hi) > 8192)
        return false;
    const SDL_Rect box = turnedBox(wi, hi, angle, w / 2.0f, h / 2.0f);
    if (static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h) * 4 > largestBytes) return false;
    // SDL blends the whole box, pixels of no alpha included (onto a target without alpha they still clear
    // its top byte), so the whole box is kept; a pixel to spare round it shows whether it was right.
    const int sideW = box.w + 2, sideH = box.h + 2;
    if (!ensureScratch(sideW, sideH)) return false;
    if (!scratchTexture_ || scratchSource_ != source) {
        if (scratchTexture_) SDL_DestroyTexture(scratchTexture_);
        scratchTexture_ = SDL_CreateTexture(scratchRenderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, src->w, src->h);
        scratchSource_ = source;
        if (!scratchTexture_ || SDL_UpdateTexture(scratchTexture_, nullptr, src->pixels, src->pitch) != 0 ||
            SDL_SetTextureBlendMode(scratchTexture_, SDL_BLENDMODE_NONE) != 0) {
            if (scratchTexture_) SDL_DestroyTexture(scratchTexture_);
            scratchTexture_ = nullptr;
            return false;
        }
        SDL_GetTextureScaleMode(scratchTexture_, &scratchDefaultMode_);
    }
    SDL_SetTextureScaleMode(scratchTexture_,
                            mode >= 0 ? static_cast<SDL_ScaleMode>(mode) : scratchDefaultMode_);
    // Without blending SDL writes the turned pixels as they are over the transparent surface (alpha and
    // colour both), and nothing outside them.
    SDL_Rect region{0, 0, sideW, sideH};
    SDL_FillRect(scratch_, &region, 0);
    const int x0 = 1 - box.x, y0 = 1 - box.y;
    SDL_FRect at{static_cast<float>(x0), static_cast<float>(y0), w, h};
    if (SDL_RenderCopyExF(scratchRenderer_, scratchTexture_, nullptr, &at, angle, nullptr, flip) != 0)
        return false;
    SDL_RenderFlush(scratchRenderer_);
    auto row = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(scratch_->pixels) +
                                               y * scratch_->pitch);
    };
    for (int x = 0; x < sideW; ++x)
        if ((row(0)[x] | row(sideH - 1)[x]) >> 24) return false;
    for (int y = 0; y < sideH; ++y)
        if ((row(y)[0] | row(y)[sideW - 1]) >> 24) return false;
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!kept) return false;
    for (int y = 0; y < box.h; ++y)
        std::memcpy(static_cast<Uint8*>(kept->pixels) + y * kept->pitch, row(y + 1) + 1,
                    static_cast<std::size_t>(box.w) * 4);
    out = {};
    out.pixels = kept;
    out.dx = box.x;
    out.dy = box.y;
    out.bytes = static_cast<std::size_t>(kept->pitch) * kept->h + 64;
    if (std::max(sideW, sideH) > keptScratchSide) freeScratch();
    return true;
}

bool TurnedPictures::ensureScratch(int w, int h) {
    if (scratch_ && scratch_->w >= w && scratch_->h >= h) return true;
    if (scratch_) w = std::max(w, scratch_->w), h = std::max(h, scratch_->h);
    freeScratch();
    scratch_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scratch_) return false;
    scratchRenderer_ = SDL_CreateSoftwareRenderer(scratch_);
    if (!scratchRenderer_) {
        freeScratch();
        return false;
    }
    return true;
}

void TurnedPictures::freeScratch() {
    // The texture belongs to the renderer.
    if (scratchTexture_) SDL_DestroyTexture(scratchTexture_);
    if (scratchRenderer_) SDL_DestroyRenderer(scratchRenderer_);
    if (scratch_) SDL_FreeSurface(scratch_);
    scratchTexture_ = nullptr;
    scratchRenderer_ = nullptr;
    scratch_ = nullptr;
    scratchSource_ = 0;
}

void TurnedPictures::drop(Map::iterator it) {
    if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
    bytes_ -= it->second.bytes;
    kept_.erase(it);
}

void TurnedPictures::endFrame(std::uint64_t frame) {
    if (!turnedNow_.empty())
        for (auto it = kept_.begin(); it != kept_.end();) {
            const Turned& t = it->second;
            bool stepped = std::any_of(turnedNow_.begin(), turnedNow_.end(), [&](const auto& now) {
                return now.first == t.source || (t.group != 0 && now.second == t.group);
            });
            if (t.lastUsed + 1 == frame && stepped)
                drop(it++);
            else
                ++it;
        }
    turnedNow_.clear();
    made_ = 0;
}

void TurnedPictures::shrink(std::size_t maxBytes, std::uint64_t frame) {
    while (bytes_ > maxBytes && !kept_.empty()) {
        auto oldest = kept_.begin();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        if (oldest->second.lastUsed + 2 > frame) return;
        drop(oldest);
    }
}

void TurnedPictures::dropSource(std::uint64_t source) {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (it->second.source == source)
            drop(it++);
        else
            ++it;
    }
    if (scratchSource_ == source && scratchTexture_) {
        SDL_DestroyTexture(scratchTexture_);
        scratchTexture_ = nullptr;
        scratchSource_ = 0;
    }
}

void TurnedPictures::clear() {
    for (auto& [key, t] : kept_)
        if (t.pixels) SDL_FreeSurface(t.pixels);
    kept_.clear();
    bytes_ = 0;
    turnedNow_.clear();
    if (scratchTexture_) SDL_DestroyTexture(scratchTexture_);
    scratchTexture_ = nullptr;
    scratchSource_ = 0;
}

}  // namespace lark
