#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace lark {

enum class PictureKind { Emoji, Shape, Composite, Text, Missing };
enum class ShapeKind { Rect, RoundRect, Ellipse, Polygon };

struct Picture;

// One layer of a composite: another picture placed at an offset (world units from the centre) and scale.
struct PictureLayer {
    const Picture* picture = nullptr;
    Vec2 offset;
    Vec2 scale{1, 1};
};

// A drawable definition from pictures.json; sizes are the native size in world units.
struct Picture {
    Picture();
    // Unique across libraries and reloads, so drawn textures can be cached by it.
    std::uint64_t serial;
    std::string name;
    PictureKind kind = PictureKind::Missing;
    Vec2 size{1, 1};
    std::string glyphs;  // the emoji, or the label's text
    ShapeKind shape = ShapeKind::Rect;
    Color fill{1, 1, 1, 1};
    Color outline{0, 0, 0, 1};
    float outlineWidth = 0;    // world units; 0: no outline
    float radius = 0;          // round rectangle corners, world units
    std::vector<Vec2> points;  // polygon, in units of size around the centre
    Color color{0, 0, 0, 1};   // label colour
    std::vector<PictureLayer> layers;
};

// The named pictures of content/pictures.json. Unknown names resolve to a magenta placeholder and are
// reported once each.
class PictureLibrary {
public:
    explicit PictureLibrary(std::ostream& log);
    PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // The library the game and the drawing share.
    static PictureLibrary& shared();

    // Replaces the contents. Bad definitions are reported and left out; false when the file is unusable
    // or any definition was bad.
    bool loadFile(const std::string& path);
    bool loadJson(const nlohmann::json& document);
    bool loadText(const std::string& text);
    void clear();
    // Adds one definition under a new name (layers may name pictures already known); false, with a message,
    // for a bad definition or a name in use.
    bool add(const std::string& name, const nlohmann::json& definition);

    // Null for an unknown name, without reporting it.
    const Picture* find(const std::string& name) const;
    // Never null: unknown names give the placeholder (reported on the log once per name).
    const Picture& get(const std::string& name) const;
    bool has(const std::string& name) const { return find(name) != nullptr; }
    // The native size in world units; (1, 1) for unknown names.
    Vec2 nativeSize(const std::string& name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return pictures_.size(); }
    // Changes whenever pictures are added or replaced: what was found by name may be looked up again.
    std::uint64_t generation() const { return generation_; }

    // Messages of the last load, one per bad definition.
    const std::vector<std::string>& problems() const { return problems_; }
    static const Picture& placeholder();

    // Parses "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool parseColor(const std::string& text, Color& out);

private:
    std::unique_ptr<Picture> parseDefinition(const std::string& name, const nlohmann::json& def,
                                             std::vector<std::pair<Picture*, std::string>>& references,
                                             std::string& error);
    void report(const std::string& message);

    std::ostream* log_;
    std::uint64_t generation_ = 0;
    std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;
    std::vector<std::unique_ptr<Picture>> inlines_;
    std::vector<std::string> problems_;
    mutable std::mutex reportedMutex_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace lark
