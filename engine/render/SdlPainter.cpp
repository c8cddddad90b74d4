#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderPath.h"
#include "engine/render/SdlRaster.h"

namespace lark {

namespace {

constexpr float degToRad = 3.14159265358979f / 180.0f;

Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

int pixels(float v) {
    return std::max(1, static_cast<int>(std::lround(std::abs(v))));
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlFonts& fonts) : renderer_(renderer), fonts_(fonts) {}

SdlPainter::~SdlPainter() {
    clearCache();
}

void SdlPainter::clearCache() {
    for (auto& [key, e] : cache_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    cache_.clear();
    lru_.clear();
    bytes_ = 0;
}

void SdlPainter::clear(Color c) {
    SDL_Color s = toSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    SDL_RenderClear(renderer_);
}

void SdlPainter::setClip(const SDL_Rect* rect) {
    SDL_RenderSetClipRect(renderer_, rect);
}

SdlPainter::Entry* SdlPainter::lookup(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    Entry& e = it->second;
    e.lastUsed = frame_;
    lru_.splice(lru_.begin(), lru_, e.lru);
    return &e;
}

SdlPainter::Entry* SdlPainter::store(const std::string& key, SDL_Surface* surface) {
    Entry e;
    if (surface) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        e.w = surface->w;
        e.h = surface->h;
        SDL_FreeSurface(surface);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    // A failed texture is remembered too, so it is not retried every frame.
    e.bytes = static_cast<std::size_t>(e.w) * e.h * 4 + 64;
    e.lastUsed = frame_;
    lru_.push_front(key);
    e.lru = lru_.begin();
    bytes_ += e.bytes;
    auto [it, inserted] = cache_.emplace(key, e);
    return &it->second;
}

void SdlPainter::endFrame() {
    ++frame_;
    // Textures used in the last two frames stay even over budget: evicting them would thrash.
    while (bytes_ > budget_ && !lru_.empty()) {
        auto it = cache_.find(lru_.back());
        if (it->second.lastUsed + 2 > frame_) break;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        cache_.erase(it);
        lru_.pop_back();
    }
}

SdlPainter::Entry* SdlPainter::leafTexture(const Picture& pic, int w, int h) {
    std::string key = "p|" + std::to_string(pic.serial) + "|" + std::to_string(w) + "x" + std::to_string(h);
    if (Entry* e = lookup(key)) return e;
    SDL_Surface* s = nullptr;
    switch (pic.kind) {
        case PictureKind::Shape:
            s = SdlRaster::shape(pic, w, h);
            break;
        case PictureKind::Emoji: {
            SDL_Surface* bmp = fonts_.hasEmoji(pic.glyphs) ? fonts_.emojiBitmap(pic.glyphs) : nullptr;
            s = bmp ? SdlRaster::fit(bmp, w, h) : SdlRaster::placeholder(w, h);
            break;
        }
        case PictureKind::Text: {
            int px = std::max(1, static_cast<int>(h * 0.8f));
            int width = fonts_.measure(pic.glyphs, FontFace::Bold, px);
            if (width > w && width > 0) px = std::max(1, px * w / width);
            LineSurfaces line = fonts_.renderLine(pic.glyphs, FontFace::Bold, px, 0);
            if (line.body) {
                s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_FillRect(s, nullptr, 0);
                // The label's own colour is baked in, so the sprite tint multiplies it like any picture.
                SDL_Color c = toSdl(pic.color);
                SDL_SetSurfaceColorMod(line.body, c.r, c.g, c.b);
                SDL_SetSurfaceBlendMode(line.body, SDL_BLENDMODE_BLEND);
                SDL_Rect at{(w - line.body->w) / 2, (h - line.body->h) / 2, line.body->w, line.body->h};
                SDL_BlitSurface(line.body, nullptr, s, &at);
                if (line.emoji) {
                    SDL_SetSurfaceBlendMode(line.emoji, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(line.emoji, nullptr, s, &at);
                }
            }
            line.free();
            break;
        }
        default:
            s = SdlRaster::placeholder(w, h);
            break;
    }
    return store(key, s);
}

void SdlPainter::drawPicture(const Picture& pic, const Placement& at, Color tint, const FillSpec& fill) {
    if (pic.kind != PictureKind::Composite) {
        drawLeaf(pic, at, tint, fill);
        return;
    }
    // Layers keep their offsets relative to the composite's native size, turned and mirrored with it.
    float kx = at.w / std::max(pic.size.x, 1e-6f), ky = at.h / std::max(pic.size.y, 1e-6f);
    float c = std::cos(at.angle * degToRad), s = std::sin(at.angle * degToRad);
    for (const PictureLayer& layer : pic.layers) {
        const Picture& sub = layer.picture ? *layer.picture : PictureLibrary::placeholder();
        float ox = layer.offset.x * kx, oy = -layer.offset.y * ky;
        Placement p;
        p.cx = at.cx + ox * c + oy * s;
        p.cy = at.cy - ox * s + oy * c;
        p.w = sub.size.x * layer.scale.x * kx;
        p.h = sub.size.y * layer.scale.y * ky;
        p.angle = at.angle;
        drawPicture(sub, p, tint, fill);
    }
}

void SdlPainter::drawLeaf(const Picture& pic, const Placement& at, Color tint, const FillSpec& fill) {
    if (std::abs(at.w) < 0.5f || std::abs(at.h) < 0.5f || tint.a <= 0) return;
    if (fill.kind != FillKind::None && fill.amount <= 0) return;
    bool whole = fill.kind == FillKind::None || fill.amount >= 1;
    if (pic.kind == PictureKind::Shape && whole && at.angle == 0 && !RenderPath::legacy) {
        SDL_Rect dst{static_cast<int>(std::lround(at.cx - std::abs(at.w) / 2)),
                     static_cast<int>(std::lround(at.cy - std::abs(at.h) / 2)), pixels(at.w), pixels(at.h)};
        // A plain rectangle is one fill, with no picture behind it.
        if (pic.shape == ShapeKind::Rect && pic.outlineWidth <= 0) {
            SDL_Color c = toSdl(times(pic.fill, tint));
            if (c.a == 0) return;
            SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &dst);
            return;
        }
        // A shape reaching well past the view is drawn in tiles, and only the tiles in view are made.
        bool mirrored = (at.w < 0 || at.h < 0) && pic.shape == ShapeKind::Polygon;
        int vw = 0, vh = 0;
        SDL_GetRendererOutputSize(renderer_, &vw, &vh);
        if (!mirrored && std::max(dst.w, dst.h) > 2 * tileSize &&
            (dst.x < 0 || dst.y < 0 || dst.x + dst.w > vw || dst.y + dst.h > vh)) {
            drawTiles(pic, dst, vw, vh, tint);
            return;
        }
    }
    Entry* e = leafTexture(pic, pixels(at.w), pixels(at.h));
    if (e && e->texture) drawTexture(*e, at, tint, fill);
}

void SdlPainter::drawTiles(const Picture& pic, const SDL_Rect& dst, int viewW, int viewH, Color tint) {
    SDL_Color t = toSdl(tint);
    int tx0 = std::max(0, -dst.x) / tileSize, ty0 = std::max(0, -dst.y) / tileSize;
    int tx1 = (std::min(dst.w, viewW - dst.x) - 1) / tileSize,
        ty1 = (std::min(dst.h, viewH - dst.y) - 1) / tileSize;
    std::string base =
        "p|" + std::to_string(pic.serial) + "|" + std::to_string(dst.w) + "x" + std::to_string(dst.h) + "|";
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            SDL_Rect part{tx * tileSize, ty * tileSize, 0, 0};
            part.w = std::min(tileSize, dst.w - part.x);
            part.h = std::min(tileSize, dst.h - part.y);
            std::string key = base + std::to_string(tx) + "," + std::to_string(ty);
            Entry* e = lookup(key);
            if (!e) e = store(key, SdlRaster::shapePart(pic, dst.w, dst.h, part));
            if (!e || !e->texture) continue;
            SDL_SetTextureColorMod(e->texture, t.r, t.g, t.b);
            SDL_SetTextureAlphaMod(e->texture, t.a);
            SDL_Rect at{dst.x + part.x, dst.y + part.y, part.w, part.h};
            SDL_RenderCopy(renderer_, e->texture, nullptr, &at);
        }
    }
}

void SdlPainter::drawTexture(Entry& e, const Placement& at, Color tint, const FillSpec& fill) {
    SDL_Color t = toSdl(tint);
    SDL_SetTextureColorMod(e.texture, t.r, t.g, t.b);
    SDL_SetTextureAlphaMod(e.texture, t.a);
    if (fill.kind == FillKind::None || fill.amount >= 1) {
        int flip = (at.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (at.h < 0 ? SDL_FLIP_VERTICAL : 0);
        float w = std::abs(at.w), h = std::abs(at.h);
        if (at.angle == 0 && flip == 0) {
            // Whole pixels keep cached textures drawn one to one, crisp and on the fast path.
            SDL_Rect dst{static_cast<int>(std::lround(at.cx - w / 2)),
                         static_cast<int>(std::lround(at.cy - h / 2)), pixels(w), pixels(h)};
            SDL_RenderCopy(renderer_, e.texture, nullptr, &dst);
        } else {
            SDL_FRect dst{at.cx - w / 2, at.cy - h / 2, w, h};
            SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -at.angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    // A partial fill is a textured polygon over the part that shows (texture coordinates, v down).
    float a = std::clamp(fill.amount, 0.0f, 1.0f);
    std::vector<SDL_FPoint> poly;
    switch (fill.kind) {
        case FillKind::Horizontal: {
            float u0 = fill.origin == 1 ? 1 - a : 0, u1 = fill.origin == 1 ? 1 : a;
            poly = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
            break;
        }
        case FillKind::Vertical: {
            float v0 = fill.origin == 1 ? 0 : 1 - a, v1 = fill.origin == 1 ? a : 1;
            poly = {{0, v0}, {1, v0}, {1, v1}, {0, v1}};
            break;
        }
        default: {
            poly.push_back({0.5f, 0.5f});
            int steps = std::max(2, static_cast<int>(std::ceil(a * 72)));
            float start = 90.0f + fill.origin * -90.0f;
            for (int i = 0; i <= steps; ++i) {
                float deg = start + (fill.clockwise ? -1.0f : 1.0f) * 360.0f * a * i / steps;
                float dx = std::cos(deg * degToRad), dy = -std::sin(deg * degToRad);
                float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
                poly.push_back({0.5f + dx * k, 0.5f + dy * k});
            }
            break;
        }
    }
    float c = std::cos(at.angle * degToRad), s = std::sin(at.angle * degToRad);
    std::vector<SDL_Vertex> verts;
    for (SDL_FPoint p : poly) {
        float x = (p.x - 0.5f) * at.w, y = (p.y - 0.5f) * at.h;
        verts.push_back({{at.cx + x * c + y * s, at.cy - x * s + y * c}, t, {p.x, p.y}});
    }
    std::vector<int> idx;
    for (std::size_t i = 1; i + 1 < verts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    SDL_SetTextureColorMod(e.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(e.texture, 255);
    SDL_RenderGeometry(renderer_, e.texture, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SdlPainter::fillRect(const SDL_FRect& rect, Color col) {
    SDL_Color c = toSdl(col);
    if (c.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

SdlPainter::TextLine SdlPainter::line(const std::string& text, FontFace face, int px, int outlinePx) {
    TextLine out;
    if (text.empty()) return out;
    std::string key = "t|" + std::to_string(static_cast<int>(face)) + "|" + std::to_string(px) + "|" +
                      std::to_string(outlinePx) + "|" + text;
    out.body = lookup(key + "|b");
    if (!out.body) {
        LineSurfaces s = fonts_.renderLine(text, face, px, outlinePx);
        out.body = store(key + "|b", s.body);
        store(key + "|e", s.emoji);
        if (outlinePx > 0) store(key + "|o", s.outline);
        s.body = s.emoji = s.outline = nullptr;
    }
    out.emoji = lookup(key + "|e");
    if (out.emoji && !out.emoji->texture) out.emoji = nullptr;
    if (outlinePx > 0) {
        out.outline = lookup(key + "|o");
        if (out.outline && !out.outline->texture) out.outline = nullptr;
        out.outlinePx = outlinePx;
    }
    out.w = out.body->w;
    out.h = out.body->h;
    return out;
}

std::vector<std::string> SdlPainter::layoutLines(const std::string& text, const TextStyle& st,
                                                 float boxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (!st.wrap || boxWidth <= 0 || fonts_.measure(para, st.face, st.pixelSize) <= boxWidth) {
            lines.push_back(para);
        } else {
            // Greedy by words; a single word wider than the box stays whole on its own line.
            std::string current;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                std::string candidate = current.empty() ? word : current + " " + word;
                if (!current.empty() && fonts_.measure(candidate, st.face, st.pixelSize) > boxWidth) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
            }
            lines.push_back(current);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

SdlPainter::FittedText SdlPainter::fitText(const std::string& text, const TextStyle& st, float boxWidth,
                                           float boxHeight) {
    FittedText out{st.pixelSize, layoutLines(text, st, boxWidth)};
    if (!st.wrap || boxWidth <= 0) return out;
    TextStyle sized = st;
    auto fits = [&](const std::vector<std::string>& lines, int px) {
        for (const std::string& l : lines)
            if (fonts_.measure(l, st.face, px) > boxWidth) return false;
        float height = fonts_.lineHeight(st.face, px) * st.lineSpacing * static_cast<float>(lines.size());
        return lines.size() <= 1 || boxHeight <= 0 || height <= boxHeight;
    };
    // A short phrase that nearly fits stays on one line, a little smaller, rather than leave a word alone
    // on a second line (and split a Vietnamese compound such as "hướng dẫn").
    if (out.lines.size() > 1 && text.find('\n') == std::string::npos) {
        int oneLine = std::max(1, static_cast<int>(std::floor(st.pixelSize * oneLineScale)));
        if (fonts_.measure(text, st.face, oneLine) <= boxWidth) {
            int px = st.pixelSize;
            while (px > oneLine && fonts_.measure(text, st.face, px) > boxWidth) --px;
            return {px, {text}};
        }
    }
    int smallest = std::max(1, static_cast<int>(std::lround(st.pixelSize * minFitScale)));
    while (!fits(out.lines, out.pixelSize) && out.pixelSize > smallest) {
        sized.pixelSize = --out.pixelSize;
        out.lines = layoutLines(text, sized, boxWidth);
    }
    // Still too wide at the smallest size: the line keeps what fits and ends with an ellipsis.
    const std::string ellipsis = "\u2026";
    for (std::string& l : out.lines) {
        if (fonts_.measure(l, st.face, out.pixelSize) <= boxWidth) continue;
        std::string kept = l;
        while (!kept.empty() && fonts_.measure(kept + ellipsis, st.face, out.pixelSize) > boxWidth) {
            std::size_t cut = kept.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
            kept.erase(cut);
        }
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        l = kept + ellipsis;
    }
    return out;
}

void SdlPainter::drawLineTexture(Entry* e, float x, float y, Color col) {
    if (!e || !e->texture) return;
    SDL_Color c = toSdl(col);
    if (c.a == 0) return;
    SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e->texture, c.a);
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e->w, e->h};
    SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
}

void SdlPainter::drawText(const std::string& text, const TextStyle& st, const SDL_FRect& box, float alpha) {
    if (text.empty() || alpha <= 0 || st.pixelSize <= 0) return;
    FittedText fitted = fitText(text, st, box.w, box.h);
    const std::vector<std::string>& lines = fitted.lines;
    float lineHeight = fonts_.lineHeight(st.face, fitted.pixelSize) * st.lineSpacing;
    float total = lineHeight * static_cast<float>(lines.size());
    float y = box.y;
    if (st.vAlign == VAlign::Middle) y = box.y + (box.h - total) / 2;
    if (st.vAlign == VAlign::Bottom) y = box.y + box.h - total;
    Color body = st.color, outline = st.outlineColor, shadow = st.shadowColor;
    body.a *= alpha;
    outline.a *= alpha;
    shadow.a *= alpha;
    for (const std::string& l : lines) {
        TextLine tl = line(l, st.face, fitted.pixelSize, st.outlinePx);
        if (tl.body) {
            float x = box.x;
            if (st.hAlign == HAlign::Center) x = box.x + (box.w - tl.w) / 2;
            if (st.hAlign == HAlign::Right) x = box.x + box.w - tl.w;
            if (st.shadow) drawLineTexture(tl.body, x + st.shadowOffset.x, y - st.shadowOffset.y, shadow);
            if (tl.outline) drawLineTexture(tl.outline, x - tl.outlinePx, y - tl.outlinePx, outline);
            drawLineTexture(tl.body, x, y, body);
            drawLineTexture(tl.emoji, x, y, Color{1, 1, 1, body.a});
        }
        y += lineHeight;
    }
}

}  // namespace lark
