#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewMapping.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"

namespace lark {

namespace {

const Picture& plainRect() {
    static const Picture rect = [] {
        Picture p;
        p.name = "<rect>";
        p.kind = PictureKind::Shape;
        p.shape = ShapeKind::Rect;
        p.size = {1, 1};
        return p;
    }();
    return rect;
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Quad {
    Vec2 center;
    float width = 0, height = 0;
    float angle = 0;  // counter-clockwise degrees as seen
};

// Screen corners come as bottom left, top left, top right, bottom right.
Quad quadOf(const RectTransform& rt) {
    auto c = rt.screenCorners();
    Quad q;
    q.center = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    Vec2 across = c[2] - c[1], up = c[1] - c[0];
    q.width = across.length();
    q.height = up.length();
    q.angle = std::atan2(-across.y, across.x) * 180.0f / 3.14159265f;
    if (std::abs(q.angle) < 0.01f) q.angle = 0;
    return q;
}

}  // namespace

Renderer::Renderer(SdlPainter& painter, const PictureLibrary& pictures)
    : painter_(painter), pictures_(pictures) {}

void Renderer::draw(Scene& scene) {
    stats_ = {};
    Canvas::syncAll();
    Camera* cam = Camera::main();
    painter_.clear(cam ? cam->background : Color{0.45f, 0.7f, 0.35f, 1});

    items_.clear();
    std::unordered_map<const GameObject*, int> seq;
    int next = 0;
    scene.forEach([&](GameObject& g) {
        seq[&g] = next++;
        if (!g.activeInHierarchy()) return;
        for (SpriteRenderer* s : g.getComponents<SpriteRenderer>()) {
            if (!s->enabled() || s->picture.empty()) continue;
            Item it;
            it.rank = s->sortingLayerRank();
            it.order = s->sortingOrder;
            it.z = g.transform().position().z;
            it.seq = seq[&g];
            it.sprite = s;
            items_.push_back(std::move(it));
        }
    });
    // Interface graphics come in drawing order; each canvas that sorts on its own is one block.
    const Canvas* current = nullptr;
    for (Graphic* gr : UiRaycaster::drawOrder()) {
        Canvas* own = gr->canvas();
        const Canvas* sorting = own ? &own->sortingCanvas() : nullptr;
        if (items_.empty() || items_.back().sprite || sorting != current) {
            Item it;
            it.rank = sorting ? sorting->sortingLayerRank() : 0;
            it.order = sorting ? sorting->sortingOrder : 0;
            const GameObject* host = sorting ? sorting->gameObject() : gr->gameObject();
            it.z = host->transform().position().z;
            it.seq = seq.count(host) ? seq[host] : next;
            items_.push_back(std::move(it));
            current = sorting;
        }
        items_.back().graphics.push_back(gr);
    }
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first: nearer the camera ends on top
        return a.seq < b.seq;
    });

    for (Item& it : items_) {
        if (it.sprite) {
            if (clipped_) {
                painter_.setClip(nullptr);
                clipped_ = false;
            }
            drawSprite(*it.sprite);
        } else {
            for (Graphic* g : it.graphics) drawGraphic(*g);
        }
    }
    if (clipped_) {
        painter_.setClip(nullptr);
        clipped_ = false;
    }
    painter_.endFrame();
}

void Renderer::drawSprite(SpriteRenderer& s) {
    const Transform& t = s.transform();
    Vec3 pos = t.position();
    Vec3 scale = t.lossyScale();
    Vec2 size = s.drawSize();
    float ppu = Screen::height() / (2 * ViewMapping::orthographicSize());
    Vec2 c = ViewMapping::worldToScreen(pos.xy());
    Placement p;
    p.cx = c.x;
    p.cy = c.y;
    p.w = size.x * scale.x * ppu * (s.flipX ? -1.0f : 1.0f);
    p.h = size.y * scale.y * ppu * (s.flipY ? -1.0f : 1.0f);
    p.angle = t.rotation();
    // Composite layers may reach past the native size, hence the generous margin.
    float reach = std::hypot(p.w, p.h);
    if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > Screen::width() ||
        c.y - reach > Screen::height()) {
        ++stats_.culled;
        return;
    }
    painter_.drawPicture(pictures_.get(s.picture), p, s.color);
    ++stats_.sprites;
}

void Renderer::applyClip(Graphic& g) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const GameObject* o = g.gameObject(); o; o = o->parent()) {
        RectMask* mask = o->getComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        RectTransform* rt = o->getComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->screenRect();
        if (!any) {
            x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
            any = true;
        } else {
            x0 = std::max(x0, r.x), y0 = std::max(y0, r.y);
            x1 = std::min(x1, r.x + r.width), y1 = std::min(y1, r.y + r.height);
        }
    }
    if (!any) {
        if (clipped_) painter_.setClip(nullptr);
        clipped_ = false;
        return;
    }
    SDL_Rect want{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    want.w = std::max(0, static_cast<int>(std::ceil(x1)) - want.x);
    want.h = std::max(0, static_cast<int>(std::ceil(y1)) - want.y);
    if (clipped_ && want.x == clip_.x && want.y == clip_.y && want.w == clip_.w && want.h == clip_.h) return;
    clip_ = want;
    clipped_ = true;
    painter_.setClip(&clip_);
}

void Renderer::drawGraphic(Graphic& g) {
    RectTransform* rt = g.gameObject()->getComponent<RectTransform>();
    if (!rt) return;
    Quad q = quadOf(*rt);
    if (q.width < 0.5f && q.height < 0.5f) return;
    applyClip(g);
    if (clipped_ && (clip_.w == 0 || clip_.h == 0)) return;
    Color color = g.effectiveColor();
    if (color.a <= 0) return;

    if (auto* image = dynamic_cast<Image*>(&g)) {
        if (Button* b = g.gameObject()->getComponent<Button>()) color = times(color, b->tint());
        const Picture& pic = image->picture.empty() ? plainRect() : pictures_.get(image->picture);
        Placement p{q.center.x, q.center.y, q.width, q.height, q.angle};
        if (image->preserveAspect && !image->picture.empty() && pic.size.x > 0 && pic.size.y > 0) {
            float k = std::min(q.width / pic.size.x, q.height / pic.size.y);
            p.w = pic.size.x * k;
            p.h = pic.size.y * k;
        }
        FillSpec fill;
        if (image->fillAmount < 1) {
            fill.kind = FillKind::Horizontal;
            fill.amount = std::max(0.0f, image->fillAmount);
            fill.origin = image->fillOrigin == Image::FillOrigin::Right ? 1 : 0;
        }
        painter_.drawPicture(pic, p, color, fill);
        ++stats_.graphics;
        return;
    }
    if (auto* text = dynamic_cast<Text*>(&g)) {
        if (text->text.empty()) return;
        Rect local = rt->rect();
        float scale = local.height > 0  ? q.height / local.height
                      : local.width > 0 ? q.width / local.width
                                        : Screen::uiScale();
        TextStyle st;
        st.face = text->bold ? FontFace::Bold : FontFace::Regular;
        st.pixelSize = std::max(1, static_cast<int>(std::lround(text->fontSize * scale)));
        if (st.pixelSize < 2) return;
        st.color = {color.r, color.g, color.b, 1};
        st.wrap = text->wrap;
        int a = static_cast<int>(text->alignment);
        st.hAlign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
        st.vAlign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
        if (text->outline && text->outlineWidth > 0) {
            st.outlinePx = std::max(1, static_cast<int>(std::lround(text->outlineWidth * scale)));
            st.outlineColor = text->outlineColor;
        }
        SDL_FRect box{q.center.x - q.width / 2, q.center.y - q.height / 2, q.width, q.height};
        painter_.drawText(text->text, st, box, color.a);
        ++stats_.graphics;
    }
}

}  // namespace lark
