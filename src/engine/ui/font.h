#pragma once
// Fonts for UI text: TrueType faces through SDL2_ttf, their glyphs cached in atlas textures, and
// the line layout (measurement and word wrapping) that Text draws with.
//
// Fonts are found at run time by name ("DejaVuSans", "DejaVuSans-Bold") as <name>.ttf in the
// search folders: the AURADUEL_FONT_DIR environment variable if set, then the Debian folder of
// the fonts-dejavu-core package. They are never copied into the repository. A face that cannot
// be opened logs one line, measures with stand-in metrics (so layout still works) and draws
// nothing.
//
// A face rasterises the printable ASCII range when it opens and every other glyph the first time
// it is used, so after warm-up laying out and drawing text allocates nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

// One glyph of a face: where it sits in the atlas and how it is placed on the line, in pixels.
struct Glyph {
    int page = -1;   // atlas page; -1 for a glyph with no pixels (a space)
    RectInt atlas;   // its pixels in the page
    Vector2 offset;  // top-left of those pixels from the pen position at the top of the line
    float advance = 0;
};

// One line of laid-out text: bytes [begin, end) of the source and its width in pixels.
struct TextLine {
    size_t begin = 0;
    size_t end = 0;
    float width = 0;
};

struct TextSize {
    float width = 0;
    float height = 0;
};

class Font {
  public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    int pixelSize() const { return pixelSize_; }
    // Side of this face's glyph pages in pixels (glyph atlas coordinates are in it).
    int pageSize() const { return pageSize_; }
    int outline() const { return outline_; }
    // False when the font file could not be opened: stand-in metrics, nothing drawn.
    bool loaded() const { return native_ != nullptr; }

    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }

    // The glyph of a code point (rasterised on first use); a code point the face lacks gives
    // its replacement glyph.
    const Glyph& GetGlyph(char32_t codepoint);
    float Kerning(char32_t left, char32_t right) const;

    // Atlas pages (white pixels, coverage in alpha). UploadPages() hands newly rasterised
    // glyphs to the page textures; the drawing code calls it before drawing.
    const Texture* page(int index) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }
    void UploadPages();

    // Splits `text` into lines no wider than `maxWidth` (0 or less: only at line breaks),
    // breaking after spaces, or inside a word that is wider than the line on its own. Lines
    // replace the contents of `lines` (whose capacity is reused). Returns the block's size:
    // the widest line and lines × lineHeight × lineSpacing.
    TextSize Layout(std::string_view text, float maxWidth, float lineSpacing,
                    std::vector<TextLine>& lines);
    // The width of one line of text, no wrapping.
    float MeasureLine(std::string_view text);

  private:
    friend class FontLibrary;
    Font(std::string name, int pixelSize, int outline);
    bool Open(const std::filesystem::path& file);
    Glyph Rasterise(char32_t codepoint);
    void PlaceGlyph(Glyph& glyph, int width, int height, const uint8_t* alpha, int pitch);

    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<uint8_t> coverage;  // page pixels' alpha, uploaded when dirty
        bool dirty = false;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    struct Entry {
        char32_t codepoint;
        Glyph glyph;
    };

    std::string name_;
    int pixelSize_;
    int outline_;
    int pageSize_;
    void* native_ = nullptr;  // TTF_Font
    float ascent_ = 0;
    float lineHeight_ = 0;
    Glyph ascii_[95];
    std::vector<Entry> others_;  // sorted by code point
    std::vector<Page> pages_;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; malformed bytes read as U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& i);

// The open faces, by (name, pixel size, outline). Game thread only.
class FontLibrary {
  public:
    static FontLibrary& Instance();
    static constexpr std::string_view kDefaultFont = "DejaVuSans";
    static constexpr int kPageSize = 512;  // glyph pages of ordinary faces are at most this big

    // The face, opened on first request. Never null: a font that cannot be found gives a
    // stand-in face (loaded() false) and one log line per name.
    Font* Get(std::string_view name, int pixelSize, int outline = 0);
    // The file a font name resolves to, or empty when it is nowhere in the search folders.
    std::filesystem::path Find(std::string_view name) const;
    // Folders searched, in order (tests and tools may replace them).
    const std::vector<std::filesystem::path>& searchPaths() const { return searchPaths_; }
    void SetSearchPaths(std::vector<std::filesystem::path> paths);
    // Closes every face (their textures go too).
    void Clear();
    size_t faceCount() const { return faces_.size(); }

  private:
    FontLibrary();
    std::vector<std::unique_ptr<Font>> faces_;
    std::vector<std::filesystem::path> searchPaths_;
    std::vector<std::string> reported_;
};

}  // namespace engine
