/*
 * Builds drawable picture definitions from JSON and hands them out by name. Loading clears the old
 * contents, parses each definition on its own, then ties layers that name other pictures to their
 * targets and breaks loops among them; add() does the same for one picture against those already
 * known. Named pictures live in pictures_ and pictures written inside a layer in inlines_, so
 * layers can hold plain pointers into both. Those pointers, and the ones find() and get() return
 * for stored pictures, end with clear(), which moves the generation on so that holders can tell.
 */
#include "engine/render/PictureLibrary.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lark {

using nlohmann::json;

// The counter is shared by all libraries and atomic, so pictures made on different threads still
// get different serials. The first is 1. Copying a Picture copies its serial too, since only this
// constructor draws a new one.
Picture::Picture() {
    static std::atomic<std::uint64_t> next{0};
    serial = ++next;
}

PictureLibrary::PictureLibrary(std::ostream& log) : log_(&log) {}
PictureLibrary::PictureLibrary() : log_(&std::cerr) {}

PictureLibrary& PictureLibrary::shared() {
    static PictureLibrary library;
    return library;
}

// One object for the whole program, built on first use and not owned by a library, so pointers to
// it outlive any clear().
const Picture& PictureLibrary::placeholder() {
    static const Picture missing = [] {
        Picture p;
        p.name = "<missing>";
        p.kind = PictureKind::Missing;
        return p;
    }();
    return missing;
}

bool PictureLibrary::parseColor(const std::string& text, Color& out) {
    // The length test comes first, so text[0] is read only when there is text.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        // Each hex digit shifts the value by four bits; at most eight digits pass the length test,
        // so 32 bits suffice.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // Without alpha digits the colour is opaque: #FF8000 gives 0xFF8000, which becomes 0xFF8000FF.
    if (text.size() == 7) value = value << 8 | 0xff;
    out = Color::hex(value);
    return true;
}

void PictureLibrary::report(const std::string& message) {
    problems_.push_back(message);
    *log_ << "pictures: " << message << '\n';
}

// Destroys every stored picture, so pointers obtained earlier must be looked up again. Forgetting
// the reported names lets an unknown one be logged afresh after a reload.
void PictureLibrary::clear() {
    ++generation_;
    pictures_.clear();
    inlines_.clear();
    problems_.clear();
    std::lock_guard lock(reportedMutex_);
    reported_.clear();
}

bool PictureLibrary::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The old pictures go even when the file cannot be opened. Clearing must come before
        // report(), or the new message would be wiped with the old ones.
        clear();
        report("cannot open " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadText(text.str());
}

bool PictureLibrary::loadText(const std::string& text) {
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        clear();
        report("pictures.json is not valid JSON");
        return false;
    }
    return loadJson(doc);
}

namespace {

bool readPair(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    // A number too large for a float can become infinite, which would spoil later size arithmetic,
    // so it is refused. out may already have been written when this returns false.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool readNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

}  // namespace

// Builds one picture, calling itself for layers that hold a definition instead of a name. Null
// means failure, with the reason in error. Named layers are left with a null picture and noted in
// refs, in layer order, for the caller to tie up. On failure refs may still hold entries whose
// owner is already destroyed, so the caller must drop them unread.
std::unique_ptr<Picture> PictureLibrary::parseDefinition(const std::string& name, const json& def,
                                                         std::vector<std::pair<Picture*, std::string>>& refs,
                                                         std::string& error) {
    if (!def.is_object()) {
        error = "definition is not an object";
        return nullptr;
    }
    auto pic = std::make_unique<Picture>();
    pic->name = name;
    bool hasSize = def.contains("size");
    // def is const, and its operator[] needs the key to exist, hence the check for the key before
    // each read.
    if (hasSize && (!readPair(def["size"], pic->size) || pic->size.x <= 0 || pic->size.y <= 0)) {
        error = "\"size\" must be two positive numbers";
        return nullptr;
    }
    // An absent key counts as success and leaves the default colour in place.
    auto colorField = [&](const char* key, Color& out) {
        if (!def.contains(key)) return true;
        if (def[key].is_string() && parseColor(def[key].get<std::string>(), out)) return true;
        error = std::string("\"") + key + "\" must be #RRGGBB or #RRGGBBAA";
        return false;
    };

    // The first key found in the order emoji, text, shape, layers decides the kind; the others are
    // then ignored.
    if (def.contains("emoji")) {
        if (!def["emoji"].is_string() || def["emoji"].get<std::string>().empty()) {
            error = "\"emoji\" must be a non-empty text";
            return nullptr;
        }
        pic->kind = PictureKind::Emoji;
        pic->glyphs = def["emoji"].get<std::string>();
    } else if (def.contains("text")) {
        if (!def["text"].is_string()) {
            error = "\"text\" must be a text";
            return nullptr;
        }
        pic->kind = PictureKind::Text;
        pic->glyphs = def["text"].get<std::string>();
        if (!colorField("color", pic->color)) return nullptr;
    } else if (def.contains("shape")) {
        pic->kind = PictureKind::Shape;
        // A shape that is not a string becomes empty text and ends in the unknown shape error
        // below.
        std::string shape = def["shape"].is_string() ? def["shape"].get<std::string>() : "";
        if (shape == "rect")
            pic->shape = ShapeKind::Rect;
        else if (shape == "roundrect")
            pic->shape = ShapeKind::RoundRect;
        else if (shape == "ellipse")
            pic->shape = ShapeKind::Ellipse;
        else if (shape == "polygon")
            pic->shape = ShapeKind::Polygon;
        else {
            error = "unknown shape '" + shape + "'";
            return nullptr;
        }
        if (!colorField("fill", pic->fill)) return nullptr;
        if (def.contains("outline")) {
            if (!colorField("outline", pic->outline)) return nullptr;
            // An outline colour alone gives a thin line; an explicit outlineWidth read next
            // replaces this default.
            pic->outlineWidth = 0.05f;
        }
        if (def.contains("outlineWidth") &&
            (!readNumber(def["outlineWidth"], pic->outlineWidth) || pic->outlineWidth < 0)) {
            error = "\"outlineWidth\" must be a number >= 0";
            return nullptr;
        }
        // Without an outline colour a width has no effect, though it was still checked above:
        // outlineWidth 0.2 alone ends as 0.
        if (!def.contains("outline")) pic->outlineWidth = 0;
        if (def.contains("radius") && (!readNumber(def["radius"], pic->radius) || pic->radius < 0)) {
            error = "\"radius\" must be a number >= 0";
            return nullptr;
        }
        if (pic->shape == ShapeKind::Polygon) {
            // A missing list becomes a null value, which fails the array test, so both cases share
            // one error.
            const json& pts = def.contains("points") ? def["points"] : json();
            if (!pts.is_array() || pts.size() < 3) {
                error = "a polygon needs \"points\" with at least 3 points";
                return nullptr;
            }
            for (const json& p : pts) {
                Vec2 v;
                if (!readPair(p, v)) {
                    error = "polygon points must be [x, y] pairs";
                    return nullptr;
                }
                pic->points.push_back(v);
            }
        }
    } else if (def.contains("layers")) {
        pic->kind = PictureKind::Composite;
        const json& layers = def["layers"];
        if (!layers.is_array() || layers.empty()) {
            error = "\"layers\" must be a non-empty list";
            return nullptr;
        }
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const json& l = layers[i];
            if (!l.is_object() || !l.contains("picture")) {
                error = "layer " + std::to_string(i) + " has no \"picture\"";
                return nullptr;
            }
            PictureLayer layer;
            if (l.contains("offset") && !readPair(l["offset"], layer.offset)) {
                error = "layer " + std::to_string(i) + ": \"offset\" must be [x, y]";
                return nullptr;
            }
            if (l.contains("scale")) {
                float s = 1;
                // A single number scales both axes alike: 2 becomes {2, 2}. Only when that fails
                // is a pair tried.
                if (readNumber(l["scale"], s))
                    layer.scale = {s, s};
                else if (!readPair(l["scale"], layer.scale)) {
                    error = "layer " + std::to_string(i) + ": \"scale\" must be a number or [sx, sy]";
                    return nullptr;
                }
            }
            const json& ref = l["picture"];
            if (ref.is_string()) {
                // The picture is held by a unique_ptr, so this address stays valid when ownership
                // later moves into the map.
                refs.emplace_back(pic.get(), ref.get<std::string>());
            } else {
                std::string inner;
                // The derived name serves messages only, such as tree#1 for the second layer of
                // tree; the inline picture is not entered in pictures_. It shares refs, so names
                // at any depth are tied up by the same caller.
                auto sub = parseDefinition(name + "#" + std::to_string(i), ref, refs, inner);
                if (!sub) {
                    error = "layer " + std::to_string(i) + ": " + inner;
                    return nullptr;
                }
                layer.picture = sub.get();
                // The library keeps the inline picture alive for its layer. Moving the unique_ptr,
                // or growing the vector, does not move the picture itself.
                inlines_.push_back(std::move(sub));
            }
            pic->layers.push_back(layer);
        }
    } else {
        error = "needs one of \"emoji\", \"shape\", \"layers\" or \"text\"";
        return nullptr;
    }
    return pic;
}

bool PictureLibrary::loadJson(const json& doc) {
    clear();
    if (!doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_object()) {
        report("pictures.json needs a \"pictures\" object");
        return false;
    }
    // Layers naming other pictures are tied up once every name is known.
    std::vector<std::pair<Picture*, std::string>> refs;
    for (auto& [name, def] : doc["pictures"].items()) {
        std::string error;
        // Marks where this definition's references begin, so a failed one can be cut off without
        // touching those of earlier pictures.
        std::size_t firstRef = refs.size();
        auto pic = parseDefinition(name, def, refs, error);
        if (!pic) {
            // These entries point at pictures destroyed with the failed definition and must go
            // before the tying below.
            refs.resize(firstRef);
            report("picture '" + name + "': " + error);
            continue;
        }
        pictures_[name] = std::move(pic);
    }
    std::map<Picture*, std::size_t> nextLayer;
    for (auto& [owner, target] : refs) {
        // The next layer to look at for this owner, starting at 0. References come in layer order
        // and inline layers are already set, so the next null layer is the right one: with layers
        // "a", inline, "b", a takes 0, the inline at 1 is passed over and b takes 2.
        std::size_t& i = nextLayer[owner];
        while (i < owner->layers.size() && owner->layers[i].picture) ++i;
        auto it = pictures_.find(target);
        if (it == pictures_.end()) {
            report("picture '" + owner->name + "': layer names unknown picture '" + target + "'");
            // An unknown target costs only its layer, not the whole picture, but the load still
            // returns false.
            owner->layers[i].picture = &placeholder();
        } else {
            owner->layers[i].picture = it->second.get();
        }
        ++i;
    }
    // A composite that contains itself would never finish drawing.
    std::function<bool(const Picture*, std::set<const Picture*>&)> cyclic =
        [&](const Picture* p, std::set<const Picture*>& path) {
            // The set holds the pictures from the start down to this one; meeting one of them
            // again means a loop.
            if (!path.insert(p).second) return true;
            for (auto& l : p->layers)
                if (l.picture && cyclic(l.picture, path)) return true;
            // Taken off on the way back, so a picture used by two separate layers is not mistaken
            // for a loop.
            path.erase(p);
            return false;
        };
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A fresh set for each start, because a search that finds a loop returns without emptying
        // its path.
        std::set<const Picture*> path;
        if (cyclic(it->second.get(), path)) {
            report("picture '" + it->first + "': its layers contain itself");
            // Replacing the pointers cuts the loop here, so pictures checked later no longer run
            // into it through this one.
            for (auto& l : it->second->layers) l.picture = &placeholder();
            it->second->kind = PictureKind::Missing;
        }
        ++it;
    }
    return problems_.empty();
}

// Unlike a load, one unknown layer name refuses the whole definition. All targets are checked
// before any is tied. The new picture enters the map last, so a layer naming itself counts as
// unknown and no loop can arise, which is why no search for loops follows.
bool PictureLibrary::add(const std::string& name, const json& def) {
    ++generation_;
    if (find(name)) {
        report("picture '" + name + "' is defined already");
        return false;
    }
    std::vector<std::pair<Picture*, std::string>> refs;
    std::string error;
    auto pic = parseDefinition(name, def, refs, error);
    if (pic) {
        for (auto& [owner, target] : refs) {
            if (!find(target)) {
                error = "a layer names unknown picture '" + target + "'";
                // Dropping the picture leaves refs pointing at it, but the failure return below
                // comes before they are used again.
                pic.reset();
                break;
            }
        }
    }
    if (!pic) {
        report("picture '" + name + "': " + error);
        return false;
    }
    std::map<Picture*, std::size_t> nextLayer;
    for (auto& [owner, target] : refs) {
        std::size_t& i = nextLayer[owner];
        while (i < owner->layers.size() && owner->layers[i].picture) ++i;
        // Same matching as in loadJson: each reference fills its owner's next null layer.
        owner->layers[i++].picture = find(target);
    }
    pictures_[name] = std::move(pic);
    return true;
}

const Picture* PictureLibrary::find(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second.get();
}

const Picture& PictureLibrary::get(const std::string& name) const {
    if (const Picture* p = find(name)) return *p;
    // The lock guards only the set of reported names, so known pictures are returned without
    // taking it. The message goes to the log alone and does not enter problems().
    std::lock_guard lock(reportedMutex_);
    if (reported_.insert(name).second) *log_ << "pictures: unknown picture '" << name << "'\n";
    return placeholder();
}

Vec2 PictureLibrary::nativeSize(const std::string& name) const {
    const Picture* p = find(name);
    return p ? p->size : Vec2{1, 1};
}

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, p] : pictures_) out.push_back(name);
    return out;
}

}  // namespace lark
