/*
 * Turns strings into textures and remembers them by text, size, boldness, alignment and wrap
 * width. On a miss, Get decodes the text, picks one face for the whole string, opens that face at
 * the wanted size and renders; a hit only marks the entry as used. Fonts are opened over file
 * bytes held in memory, each face being read once. Failures are stored like results, so they are
 * not retried every frame. EndFrame must run once a frame, as it advances the clock by which
 * unused textures and fonts are dropped.
 */
#include "TextCache.h"

#include <SDL_ttf.h>

#include "Engine/Core/DataFolder.h"
#include "Engine/Core/Json.h"
#include "Engine/Core/Log.h"

namespace engine {

namespace {

// Also keeps the byte count within the int that SDL_RWFromConstMem takes.
constexpr size_t kMaxFontBytes = 64 * 1024 * 1024;

// Indexed by Face, so the order must stay regular, bold, CJK.
const char* const kFaceFiles[] = {"Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf",
                                  "Fonts/wqy-microhei.ttc"};

// Characters that every font may lack without the text needing another font.
bool NeedsGlyph(uint32_t c) {
    // Control characters include the line break, which splits lines and is not drawn.
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0x200B && c <= 0x200F) return false;  // zero-width spaces and direction marks
    if (c >= 0xFE00 && c <= 0xFE0F) return false;  // variation selectors
    return c != 0x2028 && c != 0x2029 && c != 0xFEFF;
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xC3 gives 1, 0xE4 gives 2, 0xF0 gives 3. A
        // stray continuation byte gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text is malformed too. Only one byte is skipped, so
        // decoding picks up again at the next valid lead.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead's payload bits. For E4 B8 AD the mask 0x0F leaves 4; the loop then makes
        // 0x138 and finally 0x4E2D.
        uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

bool IsRightToLeft(const std::vector<uint32_t>& codepoints, const char** script) {
    // The first right-to-left character decides for the whole text, mixed or not; without one,
    // script is left untouched.
    for (uint32_t c : codepoints) {
        bool arabic = (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
                      (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
                      (c >= 0xFE70 && c <= 0xFEFF);
        bool hebrew = (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F);
        if (arabic || hebrew) {
            if (script) *script = arabic ? "Arab" : "Hebr";
            return true;
        }
    }
    return false;
}

TextCache::TextCache(SDL_Renderer* renderer, DataFolder& data, Log& log, std::set<std::string>& reported)
    : renderer_(renderer), data_(data), log_(log), reported_(reported) {
    ttfReady_ = TTF_Init() == 0;
    // insert().second is true only the first time, so caches sharing this set log a failure once
    // between them.
    if (!ttfReady_ && reported_.insert("TTF_Init").second)
        log_.Error(std::string("text: could not start SDL_ttf (") + TTF_GetError() + ")");
}

TextCache::~TextCache() {
    // The renderer must still exist here, since it owns the textures. Fonts close before TTF_Quit
    // and before the member faceData_, which they read from, is freed.
    for (auto& [key, e] : entries_)
        if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
}

bool TextCache::LoadFace(int face) {
    // One attempt per face for the life of the cache; empty data marks one that failed.
    if (faceTried_[face]) return !faceData_[face].empty();
    faceTried_[face] = true;
    const std::string name = kFaceFiles[face];
    std::string reason;
    std::string full = data_.Resolve(name, &reason);
    std::string bytes;
    if (!full.empty() && ReadTextFile(full, bytes, reason, kMaxFontBytes) && bytes.empty())
        reason = full + " is empty";
    if (full.empty() || bytes.empty()) {
        // Every face that fails logs once; its texts then fall back or are skipped.
        if (reported_.insert(name).second)
            log_.Error("text: could not read the font " + name + ": " + reason);
        return false;
    }
    faceData_[face].assign(bytes.begin(), bytes.end());
    return true;
}

TTF_Font* TextCache::Font(const FontKey& key) {
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    // The entry is made before opening, so a failure stays as a null font and later calls return
    // it from the map until EndFrame drops it.
    OpenFont& open = fonts_[key];
    open.lastUsed = frame_;
    TTF_Font*& font = open.font;
    if (!ttfReady_ || !LoadFace(key.face)) return nullptr;
    const auto& bytes = faceData_[key.face];
    // SDL reads these bytes in place, so faceData_ must not change while a font is open. The 1
    // below makes SDL_ttf close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    font = rw ? TTF_OpenFontIndexRW(rw, 1, key.pixelSize, 0) : nullptr;
    if (!font) {
        if (reported_.insert(std::string("open ") + kFaceFiles[key.face]).second)
            log_.Error(std::string("text: could not open the font ") + kFaceFiles[key.face] + " (" +
                       TTF_GetError() + ")");
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (key.synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // The script is not part of the key, so Arabic and Hebrew share this font; Get sets the right
    // script before each rendering.
    if (key.rtl) {
        TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font, "Arab");
    }
    return font;
}

int TextCache::ChooseFace(const std::vector<uint32_t>& codepoints, bool bold) {
    int latin = bold ? kBold : kRegular;
    // Which glyphs a face has does not depend on size, so one small font per face answers for all
    // sizes.
    TTF_Font* probe = Font({latin, 16, false, false});
    if (!probe) return latin;
    std::vector<uint32_t> missing;
    for (uint32_t c : codepoints)
        if (NeedsGlyph(c) && !TTF_GlyphIsProvided32(probe, c)) missing.push_back(c);
    if (missing.empty()) return latin;
    TTF_Font* cjk = Font({kCjk, 16, false, false});
    if (!cjk) return latin;
    // One missing character found in the CJK face moves the whole text there; if it has none of
    // them, switching would gain nothing.
    for (uint32_t c : missing)
        if (TTF_GlyphIsProvided32(cjk, c)) return kCjk;
    return latin;
}

TextCache::Choice TextCache::Choose(const std::string& text, bool bold) {
    std::vector<uint32_t> codepoints = DecodeUtf8(text);
    Choice c;
    c.rightToLeft = IsRightToLeft(codepoints);
    int face = ChooseFace(codepoints, bold);
    c.font = kFaceFiles[face];
    TTF_Font* font = Font({face, 16, false, false});
    c.allGlyphs = font != nullptr;
    for (uint32_t cp : codepoints)
        if (font && NeedsGlyph(cp) && !TTF_GlyphIsProvided32(font, cp)) c.allGlyphs = false;
    return c;
}

const TextCache::Texture* TextCache::Get(const std::string& text, int pixelSize, bool bold, TextAlign align,
                                         int wrapWidth) {
    if (text.empty() || pixelSize < 1) return nullptr;
    // Clamped before the lookup, so sizes 600 and 512 share one entry.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    const KeyView view{text, pixelSize, bold, static_cast<int>(align), wrapWidth};
    auto it = entries_.find(view);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        // A null texture is a remembered failure: it is not rendered again.
        return it->second.texture.texture ? &it->second.texture : nullptr;
    }
    // Inserted before rendering, so each early return below leaves that null texture behind. Map
    // entries do not move, which keeps the reference and the returned pointer good until the entry
    // is erased.
    Entry& entry = entries_[Key{text, pixelSize, bold, static_cast<int>(align), wrapWidth}];
    entry.lastUsed = frame_;

    std::vector<uint32_t> codepoints = DecodeUtf8(text);
    const char* script = nullptr;
    bool rtl = IsRightToLeft(codepoints, &script);
    int face = ChooseFace(codepoints, bold);
    // Only the CJK face needs made-up bold; the other bold texts have a file of their own.
    TTF_Font* font = Font({face, pixelSize, rtl, bold && face == kCjk});
    if (!font) return nullptr;
    if (rtl) TTF_SetFontScriptName(font, script);
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth));
    if (!surface) return nullptr;
    // Textures this large are beyond some GPUs; such a text is not drawn.
    if (surface->w <= 8192 && surface->h <= 8192) {
        entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.texture.width = surface->w;
        entry.texture.height = surface->h;
    }
    SDL_FreeSurface(surface);
    if (!entry.texture.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
    return &entry.texture;
}

void TextCache::EndFrame() {
    // Counted first, so an entry used in the frame just ended has age 1. With a limit of 2, one
    // used in frame 10 survives at 12 and goes at 13. A crowded cache can thus stay above
    // kMaxEntries while its texts are in use.
    ++frame_;
    // Typewriter texts make a new string every few frames: keep the cache bounded.
    uint64_t keep = entries_.size() > kMaxEntries ? 2 : kKeepFrames;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keep) {
            if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // Textures do not need their font once made. A font closed here reopens from the bytes in
        // memory, without reading the file again.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
