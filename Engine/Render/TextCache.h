#pragma once
// Text through SDL2_ttf: DejaVu Sans (regular and bold) for most scripts, WenQuanYi Micro Hei
// for strings with glyphs DejaVu lacks (Chinese, Japanese), HarfBuzz right-to-left shaping
// for Arabic and Hebrew. Rendered strings are kept as white textures, tinted when drawn, and
// dropped after a few seconds without use.

#include <SDL.h>

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Renderers.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class DataFolder;
class Log;

class TextCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    TextCache(SDL_Renderer* renderer, DataFolder& data, Log& log, std::set<std::string>& reported);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // White text with an em size of `pixelSize`; wrapWidth 0 breaks lines only at "\n".
    // nullptr for empty text or when no font could be loaded.
    const Texture* Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int wrapWidth);
    // How a text is drawn: its font file ("Fonts/DejaVuSans.ttf", ...), right-to-left shaping,
    // and whether that font has a glyph for every character.
    struct Choice {
        std::string font;
        bool rightToLeft = false;
        bool allGlyphs = false;
    };
    Choice Choose(const std::string& text, bool bold);
    // Ends a frame: drops the textures that have not been used for a while.
    void EndFrame();
    size_t size() const { return entries_.size(); }

    static constexpr int kMaxPixelSize = 512;
    static constexpr uint64_t kKeepFrames = 300;
    static constexpr size_t kMaxEntries = 1024;

private:
    enum Face { kRegular, kBold, kCjk, kFaceCount };
    struct FontKey {
        int face;
        int pixelSize;
        bool rtl;
        bool synthBold;
        auto operator<=>(const FontKey&) const = default;
    };
    struct Key {
        std::string text;
        int pixelSize;
        bool bold;
        int align;
        int wrapWidth;
    };
    // The same fields over a borrowed text, so that finding a cached text copies nothing.
    struct KeyView {
        std::string_view text;
        int pixelSize;
        bool bold;
        int align;
        int wrapWidth;
    };
    struct KeyLess {
        using is_transparent = void;
        using Tied = std::tuple<std::string_view, int, bool, int, int>;
        static Tied Tie(const Key& k) { return {k.text, k.pixelSize, k.bold, k.align, k.wrapWidth}; }
        static Tied Tie(const KeyView& k) { return {k.text, k.pixelSize, k.bold, k.align, k.wrapWidth}; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
    };
    struct Entry {
        Texture texture;
        uint64_t lastUsed = 0;
    };

    TTF_Font* Font(const FontKey& key);
    bool LoadFace(int face);
    int ChooseFace(const std::vector<uint32_t>& codepoints, bool bold);

    SDL_Renderer* renderer_;
    DataFolder& data_;
    Log& log_;
    std::set<std::string>& reported_;
    bool ttfReady_ = false;
    std::array<std::vector<unsigned char>, kFaceCount> faceData_;
    std::array<bool, kFaceCount> faceTried_{};
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUsed = 0;
    };
    // One font per face and pixel size; sizes follow the window, so unused ones are closed.
    std::map<FontKey, OpenFont> fonts_;
    std::map<Key, Entry, KeyLess> entries_;
    uint64_t frame_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
// True for text in a right-to-left script (Arabic, Hebrew); `script` gets its ISO 15924 name.
bool IsRightToLeft(const std::vector<uint32_t>& codepoints, const char** script = nullptr);

}  // namespace engine
