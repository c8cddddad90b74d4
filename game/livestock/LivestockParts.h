#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Image;
class SpriteRenderer;
class Text;
}  // namespace lark

namespace lm {

class DragLuoiliem;

// The feed popup's parts, handed over by its builder.
class FeedPopupParts : public lark::Behaviour {
public:
    lark::Handle<DragLuoiliem> btnTui;
    lark::Handle<lark::Image> icon;
    lark::Handle<lark::Text> count;
};

// The one picture a world template shows (the feed bag, the falling feed, a ready marker), handed over by
// its builder.
class PictureParts : public lark::Behaviour {
public:
    lark::Handle<lark::SpriteRenderer> picture;
};

}  // namespace lm
