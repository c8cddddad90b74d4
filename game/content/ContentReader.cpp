/*
 * Turns the JSON of one content file into checked C++ values, throwing a ContentError at the first
 * value that breaks a rule. The typed readers go through member(), which insists that the field is
 * there, then check type and range before converting. The variants with a fallback ask has()
 * first, so only an absent or null field takes the fallback. Picture and item references are
 * checked against a library and a count handed in beforehand; until then those checks let
 * everything through. Failures all go through fail(), which adds the file name and the current
 * record label, so the label must be set before a record's fields are read.
 */
#include "game/content/ContentReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "game/content/ContentError.h"

namespace lm {

namespace {

std::string quoted(const char* name) {
    return std::string("field \"") + name + "\"";
}

}  // namespace

ContentReader::ContentReader(std::string file) : file_(std::move(file)) {}

// Builds file, record and detail in that order, as in: items.json: item 12 "Bread": field "x" is
// missing. It never returns, so callers use a value straight after its check without an else.
void ContentReader::fail(const std::string& detail) const {
    std::string message = file_ + ": ";
    // The label is still empty while the file itself is being opened and parsed, so such messages
    // carry the file name alone.
    if (!record_.empty()) message += record_ + ": ";
    throw ContentError(message + detail);
}

ContentReader::Json ContentReader::load(const std::string& dir) const {
    const std::string path = dir + "/" + file_;
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot open the file (looked for " + path + ")");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) fail("cannot read the file");
    Json doc;
    try {
        doc = Json::parse(text.str());
    } catch (const Json::exception& e) {
        // Keep the parser's position ("line 3, column 5") but drop its internal error code.
        std::string what = e.what();
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        fail("malformed JSON: " + what);
    }
    if (!doc.is_object()) fail("the file must hold one JSON object");
    return doc;
}

// An explicit null counts as absent, and so does any field asked of a value that is not an object.
bool ContentReader::has(const Json& obj, const char* name) const {
    return obj.is_object() && obj.contains(name) && !obj.at(name).is_null();
}

// Returns a reference into the caller's document, not a copy, so that document must outlive it.
const ContentReader::Json& ContentReader::member(const Json& obj, const char* name) const {
    if (!obj.is_object()) fail("the record must be a JSON object");
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) fail(quoted(name) + " is missing");
    return *it;
}

const ContentReader::Json& ContentReader::array(const Json& obj, const char* name) const {
    const Json& v = member(obj, name);
    if (!v.is_array()) fail(quoted(name) + " must be a list");
    return v;
}

const ContentReader::Json& ContentReader::object(const Json& obj, const char* name) const {
    const Json& v = member(obj, name);
    if (!v.is_object()) fail(quoted(name) + " must be an object");
    return v;
}

int ContentReader::integer(const Json& obj, const char* name, int min) const {
    const Json& v = member(obj, name);
    if (!v.is_number_integer()) fail(quoted(name) + " must be a whole number");
    // The parser stores non-negative whole numbers as unsigned, so they are compared unsigned:
    // 3000000000 stops here as too large, while -5 takes the signed branch and then fails a
    // minimum of 0. A value written 2.0 is a float and was already refused above.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            fail(quoted(name) + " is too large");
    } else {
        auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            fail(quoted(name) + " is out of range");
    }
    int n = v.get<int>();
    if (n < min) fail(quoted(name) + " must be at least " + std::to_string(min));
    return n;
}

// The fallback is returned unchecked, so it may lie below min, for example -1 as a marker for
// none.
int ContentReader::integerOr(const Json& obj, const char* name, int fallback, int min) const {
    return has(obj, name) ? integer(obj, name, min) : fallback;
}

float ContentReader::number(const Json& obj, const char* name) const {
    const Json& v = member(obj, name);
    if (!v.is_number()) fail(quoted(name) + " must be a number");
    double d = v.get<double>();
    // The range is tested on the double, before narrowing to float.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) fail(quoted(name) + " is out of range");
    return static_cast<float>(d);
}

float ContentReader::numberOr(const Json& obj, const char* name, float fallback) const {
    return has(obj, name) ? number(obj, name) : fallback;
}

bool ContentReader::booleanOr(const Json& obj, const char* name, bool fallback) const {
    // Absence is the sole reason for the fallback; a field of the wrong type still fails.
    if (!has(obj, name)) return fallback;
    const Json& v = member(obj, name);
    if (!v.is_boolean()) fail(quoted(name) + " must be true or false");
    return v.get<bool>();
}

std::string ContentReader::text(const Json& obj, const char* name) const {
    const Json& v = member(obj, name);
    if (!v.is_string()) fail(quoted(name) + " must be a text");
    std::string s = v.get<std::string>();
    if (s.empty()) fail(quoted(name) + " must not be empty");
    return s;
}

// Unlike text(), this accepts an empty string that is present in the file and returns it instead
// of the fallback.
std::string ContentReader::textOr(const Json& obj, const char* name, const std::string& fallback) const {
    if (!has(obj, name)) return fallback;
    const Json& v = member(obj, name);
    if (!v.is_string()) fail(quoted(name) + " must be a text");
    return v.get<std::string>();
}

// Takes the value itself plus a description, so pairs that are list entries rather than named
// fields can be read too.
lark::Vec2 ContentReader::vec2Value(const Json& v, const std::string& what) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        fail(what + " must be a pair of numbers [x, y]");
    double x = v[0].get<double>(), y = v[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        fail(what + " is out of range");
    return {static_cast<float>(x), static_cast<float>(y)};
}

lark::Vec2 ContentReader::vec2(const Json& obj, const char* name) const {
    return vec2Value(member(obj, name), quoted(name));
}

lark::Vec2 ContentReader::positiveSize(const Json& obj, const char* name) const {
    lark::Vec2 s = vec2(obj, name);
    // Zero is refused as well as negative sizes, on either axis.
    if (s.x <= 0 || s.y <= 0) fail(quoted(name) + " must be positive");
    return s;
}

void ContentReader::requirePicture(const std::string& name, const std::string& what) const {
    if (pictures_ && !pictures_->has(name))
        fail(what + " names picture \"" + name + "\", which is not defined in pictures.json");
}

void ContentReader::requireItem(int id, const std::string& what) const {
    // A negative count means the catalogue size is not known yet and skips the check. With a count
    // of 40, ids 0 to 39 pass and 40 fails; a count of 0 refuses every id.
    if (itemCount_ >= 0 && (id < 0 || id >= itemCount_))
        fail(what + " names item " + std::to_string(id) + ", which does not exist (the catalogue has " +
             std::to_string(itemCount_) + " items)");
}

std::string ContentReader::picture(const Json& obj, const char* name) const {
    std::string p = text(obj, name);
    requirePicture(p, quoted(name));
    return p;
}

std::vector<std::string> ContentReader::pictureList(const Json& obj, const char* name) const {
    std::vector<std::string> out;
    const Json& list = array(obj, name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Entries are counted from 0 in messages, so the second picture is "entry 1".
        const std::string what = quoted(name) + " entry " + std::to_string(i);
        if (!list[i].is_string() || list[i].get<std::string>().empty())
            fail(what + " must be a picture name");
        out.push_back(list[i].get<std::string>());
        requirePicture(out.back(), what);
    }
    return out;
}

int ContentReader::itemId(const Json& obj, const char* name) const {
    // The lowest int as minimum lets a negative id through to requireItem, which reports it as an
    // item that does not exist.
    int id = integer(obj, name, std::numeric_limits<int>::min());
    requireItem(id, quoted(name));
    return id;
}

std::vector<int> ContentReader::itemIdList(const Json& obj, const char* name) const {
    std::vector<int> out;
    const Json& list = array(obj, name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string what = quoted(name) + " entry " + std::to_string(i);
        if (!list[i].is_number_integer()) fail(what + " must be a whole number");
        auto id = list[i].get<std::int64_t>();
        // Checked in 64 bits first, because the casts below would otherwise turn a large id into a
        // different one.
        if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
            fail(what + " is out of range");
        requireItem(static_cast<int>(id), what);
        out.push_back(static_cast<int>(id));
    }
    return out;
}

}  // namespace lm
