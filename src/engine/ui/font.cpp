/*
 * Turns UTF-8 text into atlas glyphs and wrapped lines with SDL_ttf. FontLibrary::Get keeps one
 * face per name, size and outline, resolved by Find and opened by Font::Open. GetGlyph answers
 * from the ASCII table or a sorted list and sends new code points through Rasterise and
 * PlaceGlyph, which write coverage into the last page and mark it dirty. Measuring text can
 * therefore add glyphs too, so UploadPages has to run after the last glyph request and before
 * drawing.
 */
#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/image.h"

namespace engine {

namespace {
// Open fills ascii_ with exactly this range, 126 - 32 + 1 = 95 entries, so changing a bound means
// resizing that array.
constexpr char32_t kFirstAscii = 32;
constexpr char32_t kLastAscii = 126;
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kGlyphPadding = 1;  // transparent pixels between glyphs, so linear filtering
                                  // never bleeds a neighbour in

TTF_Font* Native(void* p) {
    return static_cast<TTF_Font*>(p);
}

// The result sits in a function-local static, so a failed start is remembered and neither retried
// nor logged again.
bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("[UI] SDL_ttf could not start: ") + TTF_GetError() +
                   "; text is measured with stand-in metrics and not drawn");
        return false;
    }();
    return ok;
}

// Stand-in metrics of a face that could not be opened, as fractions of the pixel size.
constexpr float kStandInAdvance = 0.6f;
constexpr float kStandInAscent = 0.8f;
constexpr float kStandInLine = 1.2f;
}  // namespace

// The lead byte gives the length, then each continuation byte shifts in six bits: C3 A9 gives 3,
// then (3 << 6) | 0x29 = 0xE9. Needs i < s.size(). Each path moves i forward, which the loops over
// text rely on to end.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text becomes one replacement character, and byte()
    // never reads past the end.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it, so C3 41 yields U+FFFD and then
            // 'A'.
            i += static_cast<size_t>(k);
            return kReplacement;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp > 0x10FFFF ? kReplacement : cp;
}

// A page holds a few dozen glyphs of its face: small text gets small pages (a 15-pixel face
// needs a sixteenth of a 512 page), and a page always fits the face's largest glyph.
static int PageSideFor(int pixelSize, int outline) {
    // A 12-pixel face has cell 19 and keeps side 128, as 6 × 19 = 114. The first loop stops at
    // kPageSize but the second does not: a 400-pixel face has cell 601 and gets a 1024 page.
    const int cell = (pixelSize + 2 * outline) * 3 / 2 + kGlyphPadding;
    int side = 128;
    while (side < 6 * cell && side < FontLibrary::kPageSize) side *= 2;
    while (side < cell + kGlyphPadding) side *= 2;
    return side;
}

Font::Font(std::string name, int pixelSize, int outline)
    : name_(std::move(name)),
      pixelSize_(std::max(1, pixelSize)),
      outline_(std::max(0, outline)),
      pageSize_(PageSideFor(pixelSize_, outline_)) {
    ascent_ = pixelSize_ * kStandInAscent;
    lineHeight_ = pixelSize_ * kStandInLine;
    for (Glyph& g : ascii_) g.advance = pixelSize_ * kStandInAdvance;
}

Font::~Font() {
    if (native_) TTF_CloseFont(Native(native_));
}

// Rasterise reads native_, so it is set before the loop, as are hinting and outline, which the
// cached ASCII glyphs must already have.
bool Font::Open(const std::filesystem::path& file) {
    if (!EnsureTtf()) return false;
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize_);
    if (!f) return false;
    native_ = f;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline_ > 0) TTF_SetFontOutline(f, outline_);
    ascent_ = static_cast<float>(TTF_FontAscent(f));
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(f));
    for (char32_t c = kFirstAscii; c <= kLastAscii; ++c) ascii_[c - kFirstAscii] = Rasterise(c);
    return true;
}

// The reference may point into others_, so a later call that inserts a glyph can invalidate it.
const Glyph& Font::GetGlyph(char32_t cp) {
    if (cp >= kFirstAscii && cp <= kLastAscii) return ascii_[cp - kFirstAscii];
    auto it = std::lower_bound(others_.begin(), others_.end(), cp,
                               [](const Entry& e, char32_t c) { return e.codepoint < c; });
    if (it != others_.end() && it->codepoint == cp) return it->glyph;
    Glyph g;
    if (native_) {
        // Excluding kReplacement here stops endless recursion when the face lacks that glyph as
        // well.
        if (cp != kReplacement && !TTF_GlyphIsProvided32(Native(native_), cp))
            return GetGlyph(kReplacement);
        g = Rasterise(cp);
    } else {
        g.advance = pixelSize_ * kStandInAdvance;
    }
    // Rasterise does not touch others_, so `it` is still the lower bound and the list stays
    // sorted.
    it = others_.insert(it, Entry{cp, g});
    return it->glyph;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!native_) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(Native(native_), left, right));
}

// Needs an open native_. A failure returns what is known so far: without metrics the advance is 0,
// without a picture the advance is kept and page stays -1.
Glyph Font::Rasterise(char32_t cp) {
    Glyph g;
    TTF_Font* f = Native(native_);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.advance = static_cast<float>(advance);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* argb = s;
    // alphaAt expects 32-bit pixels with alpha in the top byte. Conversion makes a new surface, so
    // the first is freed whether or not it succeeds.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return g;
    }
    SDL_LockSurface(argb);
    // Trim to the covered pixels; SDL_ttf places a lone glyph's pen at min(0, minx) - outline
    // from the left of its picture and the line's top at -outline.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    const auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // The box starts inverted, so a glyph with no covered pixels leaves x1 at -1 and takes no
    // atlas space.
    if (x1 >= x0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[static_cast<size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
        // Puts back what trimming removed: x0 = 3, minx = -2 and outline 1 give 3 - 2 - 1 = 0.
        g.offset = {static_cast<float>(x0 + std::min(0, minx) - outline_),
                    static_cast<float>(y0 - outline_)};
        PlaceGlyph(g, w, h, alpha.data(), w);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return g;
}

// Only the last page is tried, so room left on earlier ones stays empty. A picture too big for a
// page leaves g.page at -1.
void Font::PlaceGlyph(Glyph& g, int w, int h, const uint8_t* alpha, int pitch) {
    const int kSize = pageSize_;
    if (w + kGlyphPadding > kSize || h + kGlyphPadding > kSize) return;
    // Shelf packing: left to right along a shelf, a new shelf below when the row is full, a new
    // page when the page is.
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    if (page && page->shelfX + w + kGlyphPadding > kSize) {
        page->shelfY += page->shelfHeight + kGlyphPadding;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    // Checked after the shelf step, because moving down a shelf can push the glyph past the bottom
    // edge.
    if (!page || page->shelfY + h + kGlyphPadding > kSize) {
        pages_.emplace_back();
        page = &pages_.back();
        page->coverage.assign(static_cast<size_t>(kSize) * kSize, 0);
        Image blank(kSize, kSize, Rgba8{255, 255, 255, 0});
        page->texture = Texture::Create(std::move(blank), "font " + name_);
        page->texture->SetFilter(TextureFilter::Linear);
        page->shelfX = kGlyphPadding;
        page->shelfY = kGlyphPadding;
    }
    const int px = page->shelfX, py = page->shelfY;
    for (int y = 0; y < h; ++y)
        std::copy_n(alpha + static_cast<size_t>(y) * pitch, w,
                    page->coverage.begin() + static_cast<ptrdiff_t>(py + y) * kSize + px);
    page->dirty = true;
    page->shelfX += w + kGlyphPadding;
    // The next shelf starts below the tallest glyph: heights 9 and 12 put it 13 pixels further
    // down.
    page->shelfHeight = std::max(page->shelfHeight, h);
    g.page = static_cast<int>(pages_.size()) - 1;
    g.atlas = {px, py, w, h};
}

const Texture* Font::page(int index) const {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<size_t>(index)].texture.get();
}

// Rebuilds the whole image of a changed page, however few glyphs were added. Pixels are white even
// where alpha is 0, so linear filtering does not darken glyph edges.
void Font::UploadPages() {
    for (Page& p : pages_) {
        if (!p.dirty) continue;
        p.dirty = false;
        const int kSize = pageSize_;
        Image img(kSize, kSize, Rgba8{255, 255, 255, 0});
        Rgba8* px = img.data();
        for (size_t i = 0; i < p.coverage.size(); ++i) px[i].a = p.coverage[i];
        p.texture->SetImage(std::move(img));
    }
}

// Unlike Layout, gives '\n' no special meaning and counts trailing spaces.
float Font::MeasureLine(std::string_view text) {
    float pen = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = DecodeUtf8(text, i);
        if (prev) pen += Kerning(prev, cp);
        pen += GetGlyph(cp).advance;
        prev = cp;
    }
    return pen;
}

// Greedy wrapping. With advances of 10, no kerning and maxWidth 35, "ab cd" reaches 30 after the
// space; 'c' would make 40, so the line ends as bytes [0, 2) with width 20 and the next begins at
// byte 3.
TextSize Font::Layout(std::string_view text, float maxWidth, float lineSpacing,
                      std::vector<TextLine>& lines) {
    lines.clear();
    const bool wrap = maxWidth > 0;
    size_t lineBegin = 0;
    float pen = 0;
    char32_t prev = 0;
    // The last place the line may break: after a run of spaces.
    size_t breakEnd = 0, breakNext = 0;
    float breakWidth = 0;
    bool haveBreak = false;
    size_t i = 0;
    auto endLine = [&](size_t end, float width, size_t next) {
        lines.push_back({lineBegin, end, width});
        lineBegin = next;
        pen = 0;
        // Cleared so that the first glyph of a line is not kerned against the line before.
        prev = 0;
        haveBreak = false;
    };
    while (i < text.size()) {
        const size_t at = i;
        const char32_t cp = DecodeUtf8(text, i);
        if (cp == '\n') {
            endLine(at, pen, i);
            continue;
        }
        if (cp == ' ') {
            // Spaces at the end of a line do not count against its width.
            if (!haveBreak || breakNext != at) {
                // Only the first space of a run sets the end and width; later ones just move
                // breakNext.
                breakEnd = at;
                breakWidth = pen;
            }
            breakNext = i;
            haveBreak = true;
            pen += (prev ? Kerning(prev, cp) : 0) + GetGlyph(cp).advance;
            prev = cp;
            continue;
        }
        const float step = (prev ? Kerning(prev, cp) : 0) + GetGlyph(cp).advance;
        // Spaces never wrap, so they may run past maxWidth. Requiring at > lineBegin gives a line
        // at least one glyph; otherwise a glyph wider than maxWidth would loop forever.
        if (wrap && pen + step > maxWidth && at > lineBegin) {
            if (haveBreak) {
                // Back to the last break; the word starts the next line.
                const size_t next = breakNext;
                endLine(breakEnd, breakWidth, next);
                i = next;
            } else {
                // A word wider than the line: break inside it.
                endLine(at, pen, at);
                i = at;
            }
            continue;
        }
        pen += step;
        prev = cp;
    }
    // Trailing spaces of the last line do not count either.
    if (haveBreak && breakNext == text.size())
        lines.push_back({lineBegin, breakEnd, breakWidth});
    else
        lines.push_back({lineBegin, text.size(), pen});
    // There is at least one line here, so empty text is still one line high.
    TextSize size;
    for (const TextLine& l : lines) size.width = std::max(size.width, l.width);
    size.height = static_cast<float>(lines.size()) * lineHeight_ * lineSpacing;
    return size;
}

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (const char* dir = std::getenv("AURADUEL_FONT_DIR"); dir && *dir)
        searchPaths_.emplace_back(dir);
    // Where Debian's fonts-dejavu-core puts the faces.
    searchPaths_.emplace_back("/usr/share/fonts/truetype/dejavu");
}

void FontLibrary::SetSearchPaths(std::vector<std::filesystem::path> paths) {
    searchPaths_ = std::move(paths);
}

// Separators and ".." are refused so that a name stays a plain file name within a search folder.
// The first folder with a match wins, and the error_code overload turns a file system error into a
// miss instead of an exception.
std::filesystem::path FontLibrary::Find(std::string_view name) const {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return {};
    for (const auto& dir : searchPaths_) {
        std::error_code ec;
        auto file = dir / (std::string(name) + ".ttf");
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

// The clamps match the constructor's, so sizes 0 and 1 find the same face. Pointers stay valid as
// faces_ grows, because it holds unique_ptrs.
Font* FontLibrary::Get(std::string_view name, int pixelSize, int outline) {
    pixelSize = std::max(1, pixelSize);
    outline = std::max(0, outline);
    for (auto& f : faces_) {
        if (f->pixelSize_ == pixelSize && f->outline_ == outline && f->name_ == name)
            return f.get();
    }
    std::unique_ptr<Font> face(new Font(std::string(name), pixelSize, outline));
    const auto file = Find(name);
    if (file.empty() || !face->Open(file)) {
        if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
            reported_.emplace_back(name);
            std::string where;
            for (const auto& d : searchPaths_) where += (where.empty() ? "" : ", ") + d.string();
            Log::Warning("[UI] Font '" + std::string(name) + "' " +
                         (file.empty() ? "not found in " + where
                                       : "could not be opened: " + std::string(TTF_GetError())) +
                         "; its text is measured with stand-in metrics and not drawn");
        }
    }
    // A face that failed to open is stored too, so later requests do not search the disk again.
    faces_.push_back(std::move(face));
    return faces_.back().get();
}

// Pointers handed out by Get dangle after this. reported_ is kept, so a missing name does not log
// twice.
void FontLibrary::Clear() {
    faces_.clear();
}

}  // namespace engine
