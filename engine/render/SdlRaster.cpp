#include "engine/render/SdlRaster.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/RenderPath.h"

namespace lark {

namespace {

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul premul(Color c, float coverage) {
    float a = c.a * coverage;
    return {c.r * a, c.g * a, c.b * a, a};
}

Uint32 pack(const Premul& p) {
    if (p.a <= 0.0005f) return 0;
    auto ch = [&](float v) { return static_cast<Uint32>(std::clamp(v / p.a, 0.0f, 1.0f) * 255.0f + 0.5f); };
    Uint32 a = static_cast<Uint32>(std::clamp(p.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    return a << 24 | ch(p.r) << 16 | ch(p.g) << 8 | ch(p.b);
}

SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

Uint32* row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Shapes are shaded per pixel; plain sqrt is several times cheaper than hypot and the values stay small.
float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float boxDistance(float px, float py, float hx, float hy) {
    float qx = std::abs(px) - hx, qy = std::abs(py) - hy;
    float outside = length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f);
}

float ellipseDistance(float px, float py, float a, float b) {
    // A first-order distance estimate: exact enough for the one-pixel edge it shades.
    float k0 = length(px / a, py / b);
    float k1 = length(px / (a * a), py / (b * b));
    if (k1 < 1e-6f) return -std::min(a, b);
    return k0 * (k0 - 1.0f) / k1;
}

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float ex = bx - ax, ey = by - ay;
    float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len2, 0.0f, 1.0f) : 0.0f;
    return length(px - (ax + ex * t), py - (ay + ey * t));
}

}  // namespace

namespace {

// One shape at w x h pixels: the colour of any pixel, and for the shapes that are convex and mirror-symmetric
// the run of each row that is fully inside, so that run is filled rather than shaded.
class ShapeShader {
public:
    ShapeShader(const Picture& pic, int w, int h) : pic_(pic), w_(w), h_(h) {
        float sx = w / std::max(pic.size.x, 1e-6f), sy = h / std::max(pic.size.y, 1e-6f);
        float unit = std::min(sx, sy);
        outline_ = pic.outlineWidth * unit;
        if (pic.outlineWidth > 0) outline_ = std::max(outline_, 1.0f);
        hx_ = w * 0.5f;
        hy_ = h * 0.5f;
        radius_ = std::min({pic.radius * unit, hx_, hy_});
        for (Vec2 p : pic.points) pts_.push_back({p.x * w, -p.y * h});
        Premul f = premul(pic.fill, 1);
        inside_ = pack(f);
    }

    bool rowRuns() const { return pic_.shape != ShapeKind::Polygon && !RenderPath::legacy; }

    float distance(float px, float py) const {
        switch (pic_.shape) {
            case ShapeKind::Rect:
                return boxDistance(px, py, hx_, hy_);
            case ShapeKind::RoundRect:
                return boxDistance(px, py, hx_ - radius_, hy_ - radius_) - radius_;
            case ShapeKind::Ellipse:
                return ellipseDistance(px, py, hx_, hy_);
            case ShapeKind::Polygon: {
                float best = 1e9f;
                bool inside = false;
                for (std::size_t i = 0, j = pts_.size() - 1; i < pts_.size(); j = i++) {
                    const Vec2 &a = pts_[i], &b = pts_[j];
                    best = std::min(best, segmentDistance(px, py, a.x, a.y, b.x, b.y));
                    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                return inside ? -best : best;
            }
        }
        return 1e9f;
    }

    // The pixel's colour; `full` tells whether it is wholly inside, fill only.
    Uint32 shade(int x, int y, bool& full) const {
        float px = x + 0.5f - hx_, py = y + 0.5f - hy_;
        float d = distance(px, py);
        float all = std::clamp(0.5f - d, 0.0f, 1.0f);
        full = false;
        if (all <= 0) return 0;
        float inner = outline_ > 0 ? std::clamp(0.5f - (d + outline_), 0.0f, 1.0f) : all;
        full = all >= 1 && inner >= 1;
        Premul f = premul(pic_.fill, inner), o = premul(pic_.outline, all - inner);
        return pack({f.r + o.r, f.g + o.g, f.b + o.b, f.a + o.a});
    }

    // Row y of the whole shape: pixels left of `start` are empty, those from `start` are `edge` up to the
    // first wholly inside one; the rest up to the middle is inside, and the right half mirrors the left.
    void row(int y, int& start, std::vector<Uint32>& edge) const {
        edge.clear();
        start = 0;
        if (pic_.shape == ShapeKind::Ellipse) {
            // Nothing lies further than a couple of pixels outside the ellipse's widest extent near this row.
            float py = std::max(0.0f, std::abs(y + 0.5f - hy_) - 2.0f) / std::max(hy_, 1e-6f);
            float extent = hx_ * std::sqrt(std::max(0.0f, 1.0f - py * py));
            start = std::max(0, static_cast<int>(std::floor(hx_ - extent - 3.0f)));
        }
        int half = (w_ + 1) / 2;
        for (int x = start; x < half; ++x) {
            bool full = false;
            Uint32 c = shade(x, y, full);
            if (full) return;
            edge.push_back(c);
        }
    }

    Uint32 inside() const { return inside_; }
    int width() const { return w_; }

private:
    const Picture& pic_;
    int w_, h_;
    float outline_ = 0, hx_ = 0, hy_ = 0, radius_ = 0;
    std::vector<Vec2> pts_;
    Uint32 inside_ = 0;
};

}  // namespace

SDL_Surface* SdlRaster::shape(const Picture& pic, int w, int h) {
    return shapePart(pic, w, h, SDL_Rect{0, 0, std::max(1, w), std::max(1, h)});
}

SDL_Surface* SdlRaster::shapePart(const Picture& pic, int w, int h, const SDL_Rect& region) {
    w = std::max(1, w);
    h = std::max(1, h);
    SDL_Surface* s = newSurface(region.w, region.h);
    if (!s) return nullptr;
    ShapeShader shader(pic, w, h);
    SDL_LockSurface(s);
    std::vector<Uint32> edge;
    for (int ry = 0; ry < s->h; ++ry) {
        int y = region.y + ry;
        Uint32* out = row(s, ry);
        if (!shader.rowRuns()) {
            bool full = false;
            for (int rx = 0; rx < s->w; ++rx) out[rx] = shader.shade(region.x + rx, y, full);
            continue;
        }
        int start = 0;
        shader.row(y, start, edge);
        int inner = start + static_cast<int>(edge.size());
        Uint32 inside = shader.inside();
        for (int rx = 0; rx < s->w; ++rx) {
            int x = region.x + rx;
            int m = std::min(x, w - 1 - x);
            out[rx] = m < start ? 0 : m < inner ? edge[static_cast<std::size_t>(m - start)] : inside;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

SDL_Surface* SdlRaster::placeholder(int w, int h) {
    Picture box;
    box.kind = PictureKind::Shape;
    box.shape = ShapeKind::Rect;
    box.size = {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
    box.fill = {1, 0, 1, 0.25f};
    box.outline = {1, 0, 1, 1};
    box.outlineWidth = std::max(2.0f, std::min(box.size.x, box.size.y) * 0.06f);
    SDL_Surface* s = shape(box, w, h);
    if (!s) return nullptr;
    // A cross makes it unmistakable even when tiny or under other art.
    SDL_LockSurface(s);
    float width = box.outlineWidth * 0.6f;
    for (int y = 0; y < s->h; ++y) {
        Uint32* out = row(s, y);
        for (int x = 0; x < s->w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d =
                std::min(segmentDistance(px, py, 0, 0, static_cast<float>(s->w), static_cast<float>(s->h)),
                         segmentDistance(px, py, static_cast<float>(s->w), 0, 0, static_cast<float>(s->h)));
            if (d < width) out[x] = 0xffff00ff;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

namespace {

// x / 255 for every byte, made by the same division, so looking it up changes no result.
struct ByteScale {
    float of[256];
    ByteScale() {
        for (int i = 0; i < 256; ++i) of[i] = i / 255.0f;
    }
};
const ByteScale& byteScale() {
    static const ByteScale table;
    return table;
}

// Round one source pixel, a pixel further each way (so an edge already smoothed over two source pixels is
// steepened once, at its middle, not twice): the range of alpha, the range of each colour among the nearly
// opaque pixels, and how many those are. Kept as bytes: x / 255 only grows with x, so the range of the
// bytes gives the range of their fractions.
struct Ranges {
    Uint8 loA = 255, hiA = 0;
    Uint8 lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    Uint8 opaque = 0;
    void add(const Ranges& o) {
        loA = std::min(loA, o.loA);
        hiA = std::max(hiA, o.hiA);
        opaque = static_cast<Uint8>(opaque + o.opaque);
        for (int ch = 0; ch < 3; ++ch)
            lo[ch] = std::min(lo[ch], o.lo[ch]), hi[ch] = std::max(hi[ch], o.hi[ch]);
    }
};

// The window round source pixel `at` along one side: [at-1, min(at+1, size-1)+1], clipped.
void windowRound(int at, int size, int& a, int& b) {
    int next = std::min(size - 1, at + 1);
    a = std::max(0, at - 1);
    b = std::min(size - 1, next + 1);
}

// The ranges round each source pixel, a row at a time as the target's rows come down the source: each
// source row's ranges across are made once and kept while four rows need them, a few kilobytes rather
// than a table of the whole picture.
class RangesRound {
public:
    explicit RangesRound(SDL_Surface* src)
        : src_(src), w_(src->w), h_(src->h), across_(static_cast<std::size_t>(w_) * 4), round_(w_), one_(w_) {
        const float* scale = byteScale().of;
        for (int v = 0; v < 256; ++v) opaque_[v] = scale[v] >= 0.9f;
    }
    // The ranges round (x, y) for every x of row y.
    const Ranges* row(int y) {
        if (y == roundRow_) return round_.data();
        int a = 0, b = 0;
        windowRound(y, h_, a, b);
        std::fill(round_.begin(), round_.end(), Ranges{});
        for (int yy = a; yy <= b; ++yy) {
            const Ranges* line = across(yy);
            for (int x = 0; x < w_; ++x) round_[x].add(line[x]);
        }
        roundRow_ = y;
        return round_.data();
    }

private:
    const Ranges* across(int y) {
        Ranges* line = &across_[static_cast<std::size_t>(y % 4) * w_];
        if (rows_[y % 4] == y) return line;
        const Uint32* in = lark::row(src_, y);
        for (int x = 0; x < w_; ++x) {
            Uint32 p = in[x];
            Ranges& r = one_[x];
            r.loA = r.hiA = static_cast<Uint8>(p >> 24);
            r.opaque = opaque_[p >> 24];
            const Uint8 c[3] = {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8),
                                static_cast<Uint8>(p)};
            for (int ch = 0; ch < 3; ++ch) {
                r.lo[ch] = r.opaque ? c[ch] : 255;
                r.hi[ch] = r.opaque ? c[ch] : 0;
            }
        }
        for (int x = 0; x < w_; ++x) {
            int a = 0, b = 0;
            windowRound(x, w_, a, b);
            Ranges r;
            for (int xx = a; xx <= b; ++xx) r.add(one_[xx]);
            line[x] = r;
        }
        rows_[y % 4] = y;
        return line;
    }

    SDL_Surface* src_;
    int w_, h_;
    std::vector<Ranges> across_, round_, one_;
    int rows_[4] = {-1, -1, -1, -1};
    int roundRow_ = -1;
    Uint8 opaque_[256];
};

// The bilinear mix at (sx, sy) of a surface enlarged `enlarge` times, premultiplied. Enlarging spreads
// each edge over that many pixels; where the pixels round the point differ much (the outline against
// nothing, or two flat colours), the mix is steepened round the middle of their range, so the edge is again
// about a pixel wide, as if drawn at the larger size, while soft shading (small differences) stays smooth.
// Alpha and colour are steepened apart, the colour only among the nearly opaque pixels, so the outline
// keeps the colour inside it rather than darkening towards the smoothed pixels round it. `ranges` are the
// ranges round the source pixels of row int(sy), or null when enlarging too little to steepen.
void enlargedPixel(SDL_Surface* src, const Ranges* ranges, float sx, float sy, float enlarge,
                   float (&out)[4]) {
    const int sw = src->w, sh = src->h;
    int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    int x1 = std::min(sw - 1, x0 + 1), y1 = std::min(sh - 1, y0 + 1);
    float tx = sx - x0, ty = sy - y0;
    out[0] = out[1] = out[2] = out[3] = 0;
    const Ranges* r = ranges ? &ranges[x0] : nullptr;
    // Wholly transparent round the point (much of an emoji's box): nothing to mix.
    if (r && r->hiA == 0) return;
    const float* scale = byteScale().of;
    // Only the two by two pixels the point lies between carry a share, in this order.
    for (int yy = y0; yy <= y1; ++yy) {
        const Uint32* line = row(src, yy);
        float wy = yy == y0 ? (y1 == y0 ? 1 : 1 - ty) : ty;
        for (int xx = x0; xx <= x1; ++xx) {
            Uint32 p = line[xx];
            float a = scale[p >> 24];
            float c[3] = {scale[(p >> 16) & 255], scale[(p >> 8) & 255], scale[p & 255]};
            float wx = xx == x0 ? (x1 == x0 ? 1 : 1 - tx) : tx;
            for (int ch = 0; ch < 3; ++ch) out[ch] += c[ch] * a * wx * wy;
            out[3] += a * wx * wy;
        }
    }
    // A little larger than the source blurs nothing worth steepening.
    if (!r || out[3] <= 1e-6f) return;
    const float edge = 0.12f;
    auto steepen = [&](float v, float l, float h) {
        if (h - l <= edge) return v;
        float t = (v - l) / (h - l);
        return l + (h - l) * std::clamp((t - 0.5f) * enlarge + 0.5f, 0.0f, 1.0f);
    };
    float alpha = steepen(out[3], scale[r->loA], scale[r->hiA]);
    for (int ch = 0; ch < 3; ++ch) {
        float colour = out[ch] / out[3];
        const float lo = scale[r->lo[ch]], hi = scale[r->hi[ch]];
        if (r->opaque >= 2) colour = steepen(std::clamp(colour, lo, hi), lo, hi);
        out[ch] = colour * alpha;
    }
    out[3] = alpha;
}

// Where one target column takes its source columns from when shrinking, and how much of each.
struct Span {
    int first = 0, count = 0;  // into the weights
};
struct Tap {
    int x;
    float w;
};

}  // namespace

SDL_Surface* SdlRaster::resample(SDL_Surface* src, int w, int h) {
    SDL_Surface* conv = src->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? src
                            : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return nullptr;
    SDL_Surface* dst = newSurface(w, h);
    if (!dst) {
        if (conv != src) SDL_FreeSurface(conv);
        return nullptr;
    }
    w = dst->w;
    h = dst->h;
    const int sw = conv->w, sh = conv->h;
    const float fx = static_cast<float>(sw) / w, fy = static_cast<float>(sh) / h;
    SDL_LockSurface(conv);
    SDL_LockSurface(dst);
    const float* scale = byteScale().of;
    // Each target pixel averages the source area it covers; bilinear when enlarging.
    if (fy >= 1) {
        // The columns' source pixels and their shares are the same on every row: found once.
        std::vector<Span> spans(static_cast<std::size_t>(w));
        std::vector<Tap> taps;
        for (int x = 0; x < w; ++x) {
            float x0 = x * fx, x1 = (x + 1) * fx;
            spans[x].first = static_cast<int>(taps.size());
            for (int sxx = static_cast<int>(x0); sxx < std::min(sw, static_cast<int>(std::ceil(x1))); ++sxx) {
                float wx = std::min(x1, sxx + 1.0f) - std::max(x0, static_cast<float>(sxx));
                if (wx > 0) taps.push_back({sxx, wx});
            }
            spans[x].count = static_cast<int>(taps.size()) - spans[x].first;
        }
        std::vector<float> acc(static_cast<std::size_t>(w) * 4);
        for (int y = 0; y < h; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            float y0 = y * fy, y1 = (y + 1) * fy;
            float weightSum = 0;
            for (int syy = static_cast<int>(y0); syy < std::min(sh, static_cast<int>(std::ceil(y1))); ++syy) {
                float wy = std::min(y1, syy + 1.0f) - std::max(y0, static_cast<float>(syy));
                if (wy <= 0) continue;
                weightSum += wy;
                const Uint32* in = row(conv, syy);
                for (int x = 0; x < w; ++x) {
                    float* c = &acc[static_cast<std::size_t>(x) * 4];
                    const Tap* t = &taps[static_cast<std::size_t>(spans[x].first)];
                    for (int k = 0; k < spans[x].count; ++k) {
                        Uint32 p = in[t[k].x];
                        // A wholly transparent pixel adds nothing.
                        if ((p >> 24) == 0) continue;
                        float a = scale[p >> 24] * t[k].w * wy;
                        c[0] += ((p >> 16) & 255) * a;
                        c[1] += ((p >> 8) & 255) * a;
                        c[2] += (p & 255) * a;
                        c[3] += a;
                    }
                }
            }
            Uint32* out = row(dst, y);
            for (int x = 0; x < w; ++x) {
                float* c = &acc[static_cast<std::size_t>(x) * 4];
                float area = weightSum * fx;
                if (c[3] <= 1e-6f) continue;
                Uint32 a = static_cast<Uint32>(std::clamp(c[3] / area, 0.0f, 1.0f) * 255 + 0.5f);
                auto ch = [&](float v) {
                    return static_cast<Uint32>(std::clamp(v / c[3], 0.0f, 255.0f) + 0.5f);
                };
                out[x] = a << 24 | ch(c[0]) << 16 | ch(c[1]) << 8 | ch(c[2]);
            }
        }
    } else {
        const float enlarge = std::min(1 / fx, 1 / fy);
        std::optional<RangesRound> ranges;
        if (enlarge >= 1.25f) ranges.emplace(conv);
        for (int y = 0; y < h; ++y) {
            float syf = std::clamp((y + 0.5f) * fy - 0.5f, 0.0f, sh - 1.0f);
            Uint32* out = row(dst, y);
            const Ranges* round = ranges ? ranges->row(static_cast<int>(syf)) : nullptr;
            for (int x = 0; x < w; ++x) {
                float sxf = std::clamp((x + 0.5f) * fx - 0.5f, 0.0f, sw - 1.0f);
                float c[4];
                enlargedPixel(conv, round, sxf, syf, enlarge, c);
                if (c[3] <= 1e-6f) continue;
                Uint32 a = static_cast<Uint32>(std::clamp(c[3], 0.0f, 1.0f) * 255 + 0.5f);
                auto ch = [&](float v) {
                    return static_cast<Uint32>(std::clamp(v / c[3], 0.0f, 1.0f) * 255.0f + 0.5f);
                };
                out[x] = a << 24 | ch(c[0]) << 16 | ch(c[1]) << 8 | ch(c[2]);
            }
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(conv);
    if (conv != src) SDL_FreeSurface(conv);
    return dst;
}

SDL_Surface* SdlRaster::fit(SDL_Surface* src, int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    float scale = std::min(static_cast<float>(w) / src->w, static_cast<float>(h) / src->h);
    int fw = std::clamp(static_cast<int>(std::lround(src->w * scale)), 1, w);
    int fh = std::clamp(static_cast<int>(std::lround(src->h * scale)), 1, h);
    SDL_Surface* scaled = resample(src, fw, fh);
    if (!scaled || (fw == w && fh == h)) return scaled;
    SDL_Surface* out = newSurface(w, h);
    if (!out) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE);
    SDL_Rect at{(w - fw) / 2, (h - fh) / 2, fw, fh};
    SDL_BlitSurface(scaled, nullptr, out, &at);
    SDL_FreeSurface(scaled);
    return out;
}

}  // namespace lark
