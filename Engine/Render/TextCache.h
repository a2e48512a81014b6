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
        auto operator<=>(const Key&) const = default;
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
    std::map<Key, Entry> entries_;
    uint64_t frame_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
// True for text in a right-to-left script (Arabic, Hebrew); `script` gets its ISO 15924 name.
bool IsRightToLeft(const std::vector<uint32_t>& codepoints, const char** script = nullptr);

}  // namespace engine
