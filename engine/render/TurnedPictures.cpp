#include "engine/render/TurnedPictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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

// The turned picture kept: its pixels, placed at the box's corner from the copy's position.
TurnedPictures::Turned keptAs(SDL_Surface* pixels, const SDL_Rect& box) {
    TurnedPictures::Turned t;
    t.pixels = pixels;
    t.dx = box.x;
    t.dy = box.y;
    t.bytes = static_cast<std::size_t>(pixels->pitch) * pixels->h + 64;
    return t;
}

// SDL's own turn of a picture at the size asked (stretched to it first if need be), into `out`, the box's
// pixels: its fixed-point walk over the box, the four pixels round each point mixed in whole numbers when
// smooth, the nearest taken otherwise; the box's pixels outside the picture stay clear. Worked out exactly
// as SDL does, so the pixels are SDL's. Not for multiples of 90 degrees, which SDL copies another way.
void turnLikeSdl(const SDL_Surface* src, double angle, SDL_RendererFlip flip, bool smooth, float centreX,
                 float centreY, const SDL_Rect& box, SDL_Surface* out) {
    const double rad = angle * (3.14159265358979323846264338327950288 / 180.0);
    // SDL's rotations are clockwise: the sine is reversed.
    const int isin = static_cast<int>(-std::sin(rad) * 65536.0),
              icos = static_cast<int>(std::cos(rad) * 65536.0);
    const int half = 1 << 15;
    const int cx = static_cast<int>(centreX * 65536.0), cy = static_cast<int>(centreY * 65536.0);
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    const int sw = src->w - 1, sh = src->h - 1;
    const int step = src->pitch / 4;
    const auto* pixels = static_cast<const Uint32*>(src->pixels);
    for (int y = 0; y < box.h; ++y) {
        auto* pc = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        const double srcX = box.x + 0 + 0.5 - static_cast<double>(centreX);
        const double srcY = box.y + y + 0.5 - static_cast<double>(centreY);
        int sdx = static_cast<int>((icos * srcX - isin * srcY) + cx - half);
        int sdy = static_cast<int>((isin * srcX + icos * srcY) + cy - half);
        for (int x = 0; x < box.w; ++x, sdx += icos, sdy += isin) {
            int dx = sdx >> 16, dy = sdy >> 16;
            if (!smooth) {
                if (static_cast<unsigned>(dx) >= static_cast<unsigned>(src->w) ||
                    static_cast<unsigned>(dy) >= static_cast<unsigned>(src->h))
                    continue;
                if (flipX) dx = sw - dx;
                if (flipY) dy = sh - dy;
                pc[x] = pixels[dy * step + dx];
                continue;
            }
            if (flipX) dx = sw - dx;
            if (flipY) dy = sh - dy;
            if (dx <= -1 || dy <= -1 || dx >= sw || dy >= sh) continue;
            const Uint32* sp = pixels + dy * step + dx;
            Uint32 c00 = sp[0], c01 = sp[1], c10 = sp[step], c11 = sp[step + 1];
            if (flipX) std::swap(c00, c01), std::swap(c10, c11);
            if (flipY) std::swap(c00, c10), std::swap(c01, c11);
            // Wholly clear round the point: the mix is clear too.
            if ((c00 | c01 | c10 | c11) == 0) continue;
            const int ex = sdx & 0xffff, ey = sdy & 0xffff;
            Uint32 mixed = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int p00 = static_cast<int>(c00 >> shift & 0xff),
                          p01 = static_cast<int>(c01 >> shift & 0xff);
                const int p10 = static_cast<int>(c10 >> shift & 0xff),
                          p11 = static_cast<int>(c11 >> shift & 0xff);
                const int t1 = ((((p01 - p00) * ex) >> 16) + p00) & 0xff;
                const int t2 = ((((p11 - p10) * ex) >> 16) + p10) & 0xff;
                mixed |= static_cast<Uint32>(static_cast<Uint8>((((t2 - t1) * ey) >> 16) + t1)) << shift;
            }
            pc[x] = mixed;
        }
    }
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
    // Not a quarter turn, the picture is turned here, as SDL would; else by SDL on the scratch surface. SDL
    // filters unless the texture's mode is nearest; a texture made now takes the mode SDL read when it made
    // the scratch one.
    const int quarter = static_cast<int>(angle / 90);
    const int filter = mode >= 0 ? mode : defaultModeKnown_ ? static_cast<int>(scratchDefaultMode_) : -1;
    if (ownTurn_ && quarter != angle / 90 && filter >= 0) {
        // Another size is first stretched by SDL, as SDL does before it turns.
        SDL_Surface* sized = nullptr;
        if (src->w != wi || src->h != hi) {
            sized = SDL_CreateRGBSurfaceWithFormat(0, wi, hi, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Rect from{0, 0, src->w, src->h}, to{0, 0, wi, hi};
            if (!sized ||
                (filter == SDL_ScaleModeNearest ? SDL_SoftStretch(src, &from, sized, &to)
                                                : SDL_SoftStretchLinear(src, &from, sized, &to)) != 0) {
                if (sized) SDL_FreeSurface(sized);
                return false;
            }
        }
        SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (kept) {
            std::memset(kept->pixels, 0, static_cast<std::size_t>(kept->pitch) * kept->h);
            turnLikeSdl(sized ? sized : src, angle, flip, filter != SDL_ScaleModeNearest, w / 2.0f, h / 2.0f,
                        box, kept);
        }
        if (sized) SDL_FreeSurface(sized);
        if (!kept) return false;
        out = keptAs(kept, box);
        return true;
    }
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
        defaultModeKnown_ = true;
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
    out = keptAs(kept, box);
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
