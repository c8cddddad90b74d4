#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/PictureLibrary.h"

namespace lm {

// Typed reads from one content file that fail with a message naming the file, the record and the field.
class ContentReader {
public:
    using Json = nlohmann::json;

    explicit ContentReader(std::string file);

    const std::string& file() const { return file_; }
    // Names the record the next failures belong to, e.g. item 12 "Bread".
    void record(std::string label) { record_ = std::move(label); }
    [[noreturn]] void fail(const std::string& detail) const;

    // Reads dir/file as a JSON object; a missing file or malformed text fails.
    Json load(const std::string& dir) const;

    void knowPictures(const lark::PictureLibrary* pictures) { pictures_ = pictures; }
    void knowItemCount(int count) { itemCount_ = count; }

    bool has(const Json& obj, const char* name) const;
    const Json& member(const Json& obj, const char* name) const;
    const Json& array(const Json& obj, const char* name) const;
    const Json& object(const Json& obj, const char* name) const;
    int integer(const Json& obj, const char* name, int min = 0) const;
    int integerOr(const Json& obj, const char* name, int fallback, int min = 0) const;
    float number(const Json& obj, const char* name) const;
    float numberOr(const Json& obj, const char* name, float fallback) const;
    bool booleanOr(const Json& obj, const char* name, bool fallback) const;
    std::string text(const Json& obj, const char* name) const;  // a non-empty text
    std::string textOr(const Json& obj, const char* name, const std::string& fallback) const;
    lark::Vec2 vec2(const Json& obj, const char* name) const;
    lark::Vec2 positiveSize(const Json& obj, const char* name) const;
    lark::Vec2 vec2Value(const Json& value, const std::string& what) const;
    std::string picture(const Json& obj, const char* name) const;  // must be defined in pictures.json
    std::vector<std::string> pictureList(const Json& obj, const char* name) const;
    int itemId(const Json& obj, const char* name) const;  // must be a catalogue id
    std::vector<int> itemIdList(const Json& obj, const char* name) const;

    void requirePicture(const std::string& name, const std::string& what) const;
    void requireItem(int id, const std::string& what) const;

private:
    std::string file_;
    std::string record_;
    const lark::PictureLibrary* pictures_ = nullptr;
    int itemCount_ = -1;
};

}  // namespace lm
