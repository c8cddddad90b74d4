#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class SpriteRenderer;
}

namespace lm {

// The one picture a world template shows (the feed bag, the falling feed, a ready marker), handed over by
// its builder.
class PictureParts : public lark::Behaviour {
public:
    lark::Handle<lark::SpriteRenderer> picture;
};

}  // namespace lm
