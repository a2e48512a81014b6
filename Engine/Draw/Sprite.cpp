/*
 * Turns the sprite text of scene data into a Sprite and back. Reading hands the string to Parse,
 * which builds a fresh value and reports trouble through a string that the codec passes to the
 * field context. No image is opened here, so a region is checked for its form only, not against
 * the picture's size. Writing puts back the stored source text, not the parsed fields.
 */
#include "Sprite.h"

#include <charconv>

#include "Engine/Core/DataFolder.h"
#include "Engine/Core/Json.h"

namespace engine {

namespace {

// Succeeds only when the number takes up the whole string: "12" passes, while "", "12px" and " 12"
// fail.
bool ParseInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// "x,y,w,h" after the '#' of an image path.
bool ParseRegion(const std::string& text, Sprite& s) {
    int v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        bool last = i == 3;
        // A comma must follow the first three numbers and not the fourth: "1,2,3" fails at i = 2,
        // "1,2,3,4,5" at i = 3.
        if (last != (comma == std::string::npos)) return false;
        std::string part = text.substr(start, last ? std::string::npos : comma - start);
        if (!ParseInt(part, v[i]) || v[i] < 0) return false;
        start = comma + 1;
    }
    // Zero is refused because a zero size in a Sprite stands for the whole image.
    if (v[2] == 0 || v[3] == 0) return false;
    s.x = v[0];
    s.y = v[1];
    s.w = v[2];
    s.h = v[3];
    return true;
}

}  // namespace

// Empty text gives the empty sprite and is no error. On success error is left untouched, so
// callers that test it must pass in an empty string.
Sprite Sprite::Parse(const std::string& source, std::string* error) {
    Sprite s;
    if (source.empty()) return s;
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return Sprite{};
    };
    if (source.rfind("shape:", 0) == 0) {
        std::string name = source.substr(6);
        SpriteShape shape = SpriteShape::None;
        if (name == "rect")
            shape = SpriteShape::Rect;
        else if (name == "rounded")
            shape = SpriteShape::Rounded;
        else if (name == "circle")
            shape = SpriteShape::Circle;
        else if (name == "triangle")
            shape = SpriteShape::Triangle;
        else
            return fail("unknown shape \"" + name + "\" (rect, rounded, circle, triangle)");
        s.source = source;
        s.shape = shape;
        return s;
    }
    std::string path = source;
    size_t hash = source.find('#');
    if (hash != std::string::npos) {
        path = source.substr(0, hash);
        if (!ParseRegion(source.substr(hash + 1), s))
            return fail("bad image region in \"" + source + "\" (expected path#x,y,w,h)");
    }
    if (path.empty()) return fail("missing image path in \"" + source + "\"");
    if (!IsSafeRelativePath(path)) return fail("image path \"" + path + "\" leaves the data folder");
    s.source = source;
    s.shape = SpriteShape::Image;
    return s;
}

void FieldCodec<Sprite>::Read(const Json& j, Sprite& v, FieldContext& c) {
    if (j.is_null()) {
        v = Sprite{};
        return;
    }
    if (!j.is_string()) c.Fail("expected a sprite string (\"shape:rect\" or an image path)");
    std::string error;
    Sprite s = Sprite::Parse(j.get<std::string>(), &error);
    if (!error.empty()) c.Fail(error);
    v = s;
}

void FieldCodec<Sprite>::Write(const Sprite& v, Json& out, FieldContext&) {
    if (v.source.empty())
        out = nullptr;
    else
        out = v.source;
}

}  // namespace engine
