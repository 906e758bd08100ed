/*
 * Picks the regular and bold font files on first request and keeps the SDL_ttf fonts opened from
 * them in a small cache. The environment setting is tried before fontconfig; a search that finds
 * nothing leaves the paths empty, which FontAt answers with nullptr. Font::Reset drops both the
 * choice and the open fonts and raises the number FontGeneration reports, so the next request
 * searches again.
 */
#include "engine/render/Font.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#if TW_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/detail/Fonts.h"

namespace engine {
namespace {

// resolved says that a search has run, not that it found a font: after a failed one the paths stay
// empty.
struct Chosen {
    bool resolved = false;
    FontFile regular, bold;
};

Chosen& chosen() {
    static Chosen c;
    return c;
}

#if TW_HAVE_FONTCONFIG
// The character set belongs to the pattern, so it is not destroyed here.
bool coversChinese(FcPattern* p) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
    // 中 and 剩: common characters of the game's texts.
    return FcCharSetHasChar(cs, 0x4E2D) && FcCharSetHasChar(cs, 0x5269);
}

// A private configuration, destroyed after the lookup, so nothing of fontconfig stays behind.
std::optional<FontFile> match(FcConfig* cfg, const char* pattern, bool bold, bool needChinese) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return std::nullopt;
    // Added before the default substitution, which fills in a normal weight where none is given.
    if (bold) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(cfg, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return std::nullopt;
    std::optional<FontFile> out;
    FcChar8* file = nullptr;
    // FcFontMatch returns the nearest font even when the requested family is not installed, so
    // coverage is checked on the result. The strings read here belong to m and are copied before
    // it is destroyed.
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file && (!needChinese || coversChinese(m))) {
        FontFile f;
        f.path = reinterpret_cast<const char*>(file);
        int index = 0, weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) f.index = index;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch && fam) f.family = reinterpret_cast<const char*>(fam);
        // The nearest match to a bold request may be a lighter face: regular (80) is below
        // demibold (180), so it gets emboldened, while a true bold (200) does not.
        if (FcPatternGetInteger(m, FC_WEIGHT, 0, &weight) == FcResultMatch && bold) f.syntheticBold = weight < FC_WEIGHT_DEMIBOLD;
        std::error_code ec;
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing.
        if (std::filesystem::is_regular_file(f.path, ec)) out = f;
    }
    FcPatternDestroy(m);
    return out;
}

std::optional<FontFile> lookup(FcConfig* cfg, bool bold) {
    for (const char* p : {"Noto Sans CJK SC:lang=zh-cn", ":lang=zh-cn"})
        if (auto f = match(cfg, p, bold, true)) return f;
    return std::nullopt;
}

void resolveWith(FcConfig* cfg) {
    Chosen& c = chosen();
    if (auto r = lookup(cfg, false)) {
        c.regular = *r;
        // Without a bold match, the regular file and face index are used again, marked for
        // emboldening.
        if (auto b = lookup(cfg, true)) c.bold = *b;
        else c.bold = {r->path, r->index, true, r->family};
        Log::Debug("text font: {} ({}), bold {}", c.regular.family, c.regular.path, c.bold.path);
        return;
    }
    if (auto any = match(cfg, "sans-serif", false, false)) {
        c.regular = *any;
        c.bold = {any->path, any->index, true, any->family};
        Log::Warning("no font covering Chinese found (install fonts-noto-cjk or set {}); using {}",
                     ProductEnvName("FONT"), any->path);
        return;
    }
    Log::Error("no font found: text will not be drawn (install fonts-noto-cjk or set {} to a .ttf/.otf/.ttc)",
               ProductEnvName("FONT"));
}

#endif

void resolve() {
    Chosen& c = chosen();
    if (c.resolved) return;
    // Set before the search, so a failure is logged once and not repeated at each text drawn; only
    // Reset allows another search.
    c.resolved = true;
    const std::string envName = ProductEnvName("FONT");
    if (const char* env = ProductEnv("FONT")) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(env, ec)) {
            // The file is not opened here, so family holds the variable's name, and index 0 takes
            // the first face of a collection.
            c.regular = {env, 0, false, envName};
            c.bold = {env, 0, true, envName};
            // A bold cut of its own, when one is named beside it.
            if (const char* bold = ProductEnv("FONT_BOLD"); bold && std::filesystem::is_regular_file(bold, ec))
                c.bold = {bold, 0, false, ProductEnvName("FONT_BOLD")};
            Log::Info("text font: {}, bold {} ({})", env, c.bold.path, envName);
            return;
        }
        Log::Warning("{}={} is not a font file; looking for a CJK font instead", envName, env);
    }
#if TW_HAVE_FONTCONFIG
    FcConfig* cfg = FcInitLoadConfigAndFonts();
    if (!cfg) {
        Log::Error("fontconfig has no configuration: text will not be drawn (set {} to a .ttf/.otf/.ttc)", envName);
        return;
    }
    resolveWith(cfg);
    FcConfigDestroy(cfg);
#else
    Log::Error("no font: text will not be drawn (this build has no fontconfig: set {} to a .ttf/.otf/.ttc)",
               envName);
#endif
}

// ---- open fonts ----

struct OpenFont {
    // face and outline identify an entry; px is only the size it is set to at present.
    int face = 0, outline = 0, px = 0;
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
};

struct OpenFonts {
    std::vector<OpenFont> list;
    uint64_t tick = 0;
    uint64_t generation = 1;
    bool failed[2] = {false, false};
    ~OpenFonts() { closeAll(); }
    void closeAll() {
        for (auto& f : list)
            if (f.font) TTF_CloseFont(f.font);
        list.clear();
        // Gives a face that could not be opened another try.
        failed[0] = failed[1] = false;
    }
};

OpenFonts& open() {
    static OpenFonts o;
    return o;
}

}  // namespace

const FontFile& Font::Regular() {
    resolve();
    return chosen().regular;
}

const FontFile& Font::Bold() {
    resolve();
    return chosen().bold;
}

void Font::Reset() {
    // Overwritten in place: references returned earlier by Regular or Bold stay valid but read as
    // empty until the next search. Pointers from FontAt dangle after closeAll.
    chosen() = Chosen{};
    open().closeAll();
    ++open().generation;
}

namespace detail {

void InitLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error("SDL_ttf: {}", TTF_GetError());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning("SDL_image: no PNG support ({})", IMG_GetError());
}

uint64_t FontGeneration() { return open().generation; }

// The cache owns the returned font. A later call may resize it or close it, so use it before
// asking for another and never close it.
TTF_Font* FontAt(int face, int outline, int px) {
    if (px <= 0) return nullptr;
    InitLibraries();
    // An unknown face becomes regular, which also keeps the index into failed within its two
    // entries.
    face = face == kBold ? kBold : kRegular;
    OpenFonts& o = open();
    ++o.tick;
    for (auto& f : o.list)
        if (f.face == face && f.outline == outline) {
            f.lastUse = o.tick;
            // Sizes share one entry: regular without outline at 24 and then at 32 is the same
            // TTF_Font, resized.
            if (f.px != px) {
                if (TTF_SetFontSize(f.font, px) != 0) return nullptr;
                f.px = px;
            }
            return f.font;
        }
    if (o.failed[face]) return nullptr;
    const FontFile& file = face == kBold ? Font::Bold() : Font::Regular();
    if (file.path.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), px, file.index);
    if (!font) {
        Log::Error("cannot open font {} (face {}): {}", file.path, file.index, TTF_GetError());
        o.failed[face] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (file.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // Outline widths follow the text size; keep only the recently used variants open.
    constexpr size_t kMaxOpen = 12;
    // Evicts the least recently used entry: with 12 open, last used at ticks 5 to 16, the one at 5
    // is closed. This comes after the open succeeded, so a failed open evicts nothing.
    if (o.list.size() >= kMaxOpen) {
        auto oldest = o.list.begin();
        for (auto it = o.list.begin(); it != o.list.end(); ++it)
            if (it->lastUse < oldest->lastUse) oldest = it;
        TTF_CloseFont(oldest->font);
        o.list.erase(oldest);
    }
    o.list.push_back({face, outline, px, font, o.tick});
    return font;
}

}  // namespace detail
}  // namespace engine
