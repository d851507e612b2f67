/*
 * Turns a text request into lines, glyph positions and caret stops, and later into a texture.
 * AcquireText looks for a living block under the request's key and runs layout when there is none.
 * layout collects the styled glyphs, wraps them and puts each line into drawing order. Rasterise
 * draws the placed glyphs once, when asked, and Silhouette makes a white copy of that picture.
 * Fonts, glyph images, blocks and freed texture ids sit in shared statics without a lock, so calls
 * must not overlap between threads.
 */
#include "engine/canvas/TextEngine.h"

#include "engine/canvas/Bidi.h"
#include "engine/canvas/Utf8.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/FontFace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace engine::canvas {
namespace {

// layouts counts the requests the cache could not answer, rasters the first Rasterise of each
// block, even when the text turns out empty.
long layouts = 0, rasters = 0;

// Drawn for characters the text's own font lacks (symbols, emoji, other scripts), so that
// nothing shows as a box.
constexpr const char* FallbackFont = "DefaultAssets/Fallback";

// Open fonts by (file resource, pixel size, bold, italic); kept open for the run because
// opening one costs about a millisecond.
class FontLibrary {
public:
    ~FontLibrary() {
        for (auto& [key, font] : fonts_)
            platform::CloseFontFace(font);
    }
    // A font that failed to open is stored as null and not tried again under that key, so callers
    // have to test the result.
    platform::FontFace* Get(const std::string& resource, int pixels, bool bold, bool italic) {
        auto key = std::make_tuple(resource, pixels, bold, italic);
        auto found = fonts_.find(key);
        if (found != fonts_.end()) return found->second;
        platform::FontFace* font = open(resource, pixels, bold, italic);
        fonts_.emplace(std::move(key), font);
        return font;
    }

private:
    platform::FontFace* open(const std::string& resource, int pixels, bool bold, bool italic) {
        // The bold look is asked of the platform only when there is no separate bold file;
        // otherwise the text would be made bold twice.
        bool boldFile = bold && Resources::Exists(resource + "-Bold", ".ttf");
        std::string file = Resources::FontPath(boldFile ? resource + "-Bold" : resource);
        std::string error;
        platform::FontFace* font = platform::OpenFontFace(file, pixels, bold && !boldFile, italic, error);
        if (!font)
            reportOnce("text: cannot open the font " + resource + " (" + error + "); texts stay empty");
        return font;
    }
    void reportOnce(const std::string& line) {
        // The whole message is the key, so a font missing at ten sizes logs one line as long as
        // the error reads the same.
        if (reported_.insert(line).second) Log(line);
    }
    std::map<std::tuple<std::string, int, bool, bool>, platform::FontFace*> fonts_;
    std::set<std::string> reported_;
};

FontLibrary& fonts() {
    static FontLibrary library;
    return library;
}

// Coverage of one glyph, drawn once per font.
struct GlyphImage {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
    int inkLeft = 0, inkRight = 0; // the first and one past the last column with ink
};

// The font's address can be part of the key because fonts stay open for the run. If one were
// closed and its address used again, old pictures would come back for the new font.
const GlyphImage& glyphImage(platform::FontFace* font, uint32_t codepoint) {
    static std::unordered_map<uint64_t, GlyphImage> cache;
    uint64_t key = (reinterpret_cast<uintptr_t>(font) << 21) ^ codepoint;
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    // Nothing is erased from the map, and an unordered_map does not move its elements when it
    // grows, so the returned reference stays good across later calls.
    GlyphImage& image = cache[key];
    platform::RenderGlyph(font, codepoint, image.width, image.height, image.alpha);
    // Starts at the far edge so that the first ink pulls it in. With ink in columns 2 to 6 of a
    // glyph 10 wide, inkLeft ends as 2 and inkRight as 7.
    image.inkLeft = image.width;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.alpha[static_cast<size_t>(y) * image.width + x]) {
                image.inkLeft = std::min(image.inkLeft, x);
                image.inkRight = std::max(image.inkRight, x + 1);
            }
    if (image.inkLeft >= image.inkRight) image.inkLeft = image.inkRight = 0;
    return image;
}

// One character of the text in reading order. Line breaks are kept as glyphs too, and a glyph's
// index is also its index in caretStops.
struct Glyph {
    uint32_t codepoint;
    platform::FontFace* font;
    float advance;
    uint32_t color;
    bool mark = false; // drawn on the character before it
};

bool drawsNothing(uint32_t codepoint) {
    return codepoint == ' ' || IsInvisibleFormat(codepoint);
}

// The glyph at end is the newline or space that broke the line, or the first glyph of the next
// line when a word was cut.
struct LineRange {
    size_t begin, end; // glyph indices, end exclusive, trailing break spaces excluded
    float width;
};

float widthOf(const std::vector<Glyph>& glyphs, size_t begin, size_t end) {
    // Trailing spaces take no room at the end of a line.
    while (end > begin && glyphs[end - 1].codepoint == ' ')
        --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i)
        w += glyphs[i].advance;
    return w;
}

// Greedy word wrap: break after the last space that fits, inside a word only when the word
// alone is wider than the line.
std::vector<LineRange> breakLines(const std::vector<Glyph>& glyphs, int wrapWidth) {
    std::vector<LineRange> lines;
    size_t begin = 0, i = 0;
    float x = 0;
    size_t lastSpace = SIZE_MAX;
    // An empty text gives one empty line, and a text that ends in a newline gives an empty line
    // after it, because the last line is added outside the loop.
    while (i < glyphs.size()) {
        const Glyph& g = glyphs[i];
        if (g.codepoint == '\n') {
            lines.push_back({begin, i, widthOf(glyphs, begin, i)});
            begin = ++i;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Half a pixel is forgiven. A space never forces a break, and i > begin puts at least one
        // glyph on each line, without which a glyph wider than the line would loop forever.
        if (wrapWidth > 0 && g.codepoint != ' ' && x + g.advance > wrapWidth + 0.5f && i > begin) {
            // Take "ab cd" with every advance 10 and a width of 40. At d, 40 + 10 is too much, so
            // the cut falls on the space at 2: the first line is "ab", 20 wide, and the next
            // begins at 3.
            size_t cut = lastSpace != SIZE_MAX && lastSpace > begin ? lastSpace : i;
            lines.push_back({begin, cut, widthOf(glyphs, begin, cut)});
            begin = cut == lastSpace ? cut + 1 : cut;
            // Goes back to the start of the new line, so the glyphs between the cut and here are
            // measured again from x = 0.
            i = begin;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (g.codepoint == ' ') lastSpace = i;
        x += g.advance;
        ++i;
    }
    lines.push_back({begin, glyphs.size(), widthOf(glyphs, begin, glyphs.size())});
    return lines;
}

// Texture ids of released texts, reused so the renderer replaces its copy instead of keeping
// one per text ever shown.
std::vector<TextureId>& freeTextures() {
    // Never destroyed, so a block that dies during exit can still hand back its id.
    static auto* ids = new std::vector<TextureId>;
    return *ids;
}

TextureId makeTexture(Image image) {
    auto& free = freeTextures();
    if (free.empty()) return CreateTexture(std::move(image), true);
    TextureId id = free.back();
    free.pop_back();
    UpdateTexture(id, std::move(image));
    return id;
}

// Zero stands for no texture. The pixels are dropped at once while the id waits for reuse. An id
// must be released only once, or two texts would later draw into the same texture.
void releaseTexture(TextureId id) {
    if (!id) return;
    UpdateTexture(id, Image());
    freeTextures().push_back(id);
}

std::shared_ptr<TextBlock> layout(const TextRequest& request) {
    ++layouts;
    auto block = std::make_shared<TextBlock>();
    TextRun base;
    base.size = static_cast<float>(request.fontSize);
    // Red is in the top byte, then green, then blue. The lowest byte is not read here and alpha is
    // always 1: 0xFF800000 gives red 1, green 0.502 and blue 0.
    base.color = Color{static_cast<float>(request.rgb >> 24) / 255,
                       static_cast<float>((request.rgb >> 16) & 255) / 255,
                       static_cast<float>((request.rgb >> 8) & 255) / 255, 1};
    base.bold = request.style == FontStyle::Bold || request.style == FontStyle::BoldItalic;
    base.italic = request.style == FontStyle::Italic || request.style == FontStyle::BoldItalic;
    std::vector<TextRun> runs;
    if (request.rich) {
        runs = ParseRichText(request.text, base);
    } else {
        // Without rich the whole text becomes one run, and tags in it are shown as typed.
        base.text = request.text;
        runs.push_back(base);
    }
    auto pixelsOf = [&](float size) {
        // Font sizes are whole pixels, at least one: size 20 at 1.5 pixels per unit gives 30.
        return std::max(1, static_cast<int>(std::lround(size * request.pixelsPerUnit)));
    };
    platform::FontFace* baseFont = fonts().Get(request.font, pixelsOf(base.size), base.bold, base.italic);

    std::vector<Glyph> glyphs;
    for (const TextRun& run : runs) {
        int pixels = pixelsOf(run.size);
        platform::FontFace* font = fonts().Get(request.font, pixels, run.bold, run.italic);
        // A run whose font does not open adds no glyphs, so its characters have no caret stops
        // either.
        if (!font) continue;
        // Looked up anew for each run, as size and style may differ, and opened only once a
        // character is missing from the run's font.
        platform::FontFace* fallback = nullptr;
        bool fallbackTried = false;
        uint32_t color = run.color.Packed();
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = NextCodepoint(run.text, i);
            // Dropping '\r' makes "\r\n" a single break. A tab becomes a plain space and can be
            // wrapped at like one.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            platform::FontFace* face = font;
            bool mark = IsCombiningMark(cp);
            float advance = 0;
            // Newlines and invisible characters keep an advance of 0 and the run's own font, which
            // still gives an empty line its height.
            if (cp != '\n' && !IsInvisibleFormat(cp)) {
                if (!platform::HasGlyph(font, cp)) {
                    if (!fallbackTried) {
                        fallback = fonts().Get(FallbackFont, pixels, run.bold, run.italic);
                        fallbackTried = true;
                    }
                    if (fallback && platform::HasGlyph(fallback, cp)) face = fallback;
                }
                int adv = 0;
                // Marks keep an advance of 0, so the next character starts where it would have
                // without them.
                if (!mark && platform::GlyphAdvance(face, cp, adv)) advance = static_cast<float>(adv);
                // Kerning goes into the advance of the glyph before, so wrapping and placing both
                // see it. It applies within one font and not across a newline.
                if (!mark && !glyphs.empty() && glyphs.back().font == face && glyphs.back().codepoint != '\n')
                    glyphs.back().advance +=
                        static_cast<float>(platform::GlyphKerning(face, glyphs.back().codepoint, cp));
            }
            glyphs.push_back({cp, face, advance, color, mark});
        }
    }

    // wrapWidth is compared directly with glyph advances, so it has to be in pixels; pixelsPerUnit
    // is not applied to it here.
    std::vector<LineRange> ranges = breakLines(glyphs, request.wrapWidth);
    // Every line runs in the direction the whole text starts in: a name alone in Hebrew reads
    // right to left, a game text with a Hebrew name in it left to right.
    std::vector<uint32_t> all(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i)
        all[i] = glyphs[i].codepoint;
    Direction direction = FirstStrongDirection(all);
    float top = 0, widest = 0;
    // When the base font did not open, its pixel size stands in for both measures.
    int baseSkip = baseFont ? platform::FontLineSkip(baseFont) : pixelsOf(base.size);
    int baseAscent = baseFont ? platform::FontAscent(baseFont) : pixelsOf(base.size);
    struct Metrics {
        float ascent, height;
    };
    std::vector<Metrics> metrics;
    for (const LineRange& range : ranges) {
        // The largest ascent and line skip of the line are used, so that glyphs of different sizes
        // share one baseline without overlapping the line above.
        int ascent = 0, skip = 0;
        for (size_t i = range.begin; i < range.end; ++i) {
            ascent = std::max(ascent, platform::FontAscent(glyphs[i].font));
            skip = std::max(skip, platform::FontLineSkip(glyphs[i].font));
        }
        // An empty line is as tall as the size in effect where it ends, not the base size.
        if (skip == 0 && range.end < glyphs.size() && glyphs[range.end].codepoint == '\n') {
            ascent = platform::FontAscent(glyphs[range.end].font);
            skip = platform::FontLineSkip(glyphs[range.end].font);
        }
        // Reached by an empty last line, which has no newline glyph to take a size from.
        if (skip == 0) ascent = baseAscent, skip = baseSkip;
        metrics.push_back({static_cast<float>(ascent), static_cast<float>(skip)});
    }
    size_t kept = 0;
    for (size_t l = 0; l < ranges.size(); ++l) {
        float bottom = top + metrics[l].height;
        if (request.maxHeight > 0 && bottom > request.maxHeight + 0.5f) break;
        TextLine line;
        line.top = top;
        line.height = metrics[l].height;
        line.width = ranges[l].width;
        for (size_t i = ranges[l].begin; i < ranges[l].end; ++i)
            AppendUtf8(line.plain, glyphs[i].codepoint);
        widest = std::max(widest, line.width);
        block->lines.push_back(std::move(line));
        top += metrics[l].height * request.lineSpacing;
        ++kept;
    }
    block->width = static_cast<int>(std::ceil(widest));
    block->height =
        kept ? static_cast<int>(std::ceil(block->lines.back().top + block->lines.back().height)) : 0;
    // Characters of lines cut off by truncation keep their caret at the end of the last line.
    block->caretStops.assign(glyphs.size() + 1, {0, 0, static_cast<float>(baseSkip)});
    for (size_t l = 0; l < kept; ++l) {
        TextLine& line = block->lines[l];
        // Lines are aligned inside the widest line, not inside wrapWidth. In a block 100 wide a
        // centred line of 71 has a slack of 29 and starts at 14.
        float slack = static_cast<float>(block->width) - line.width;
        line.x = request.horizontalAlign == 0   ? 0
                 : request.horizontalAlign == 1 ? std::floor(slack / 2)
                                                : slack;
        float x = line.x, baseline = line.top + metrics[l].ascent;
        std::vector<uint32_t> codepoints;
        for (size_t i = ranges[l].begin; i < ranges[l].end; ++i)
            codepoints.push_back(glyphs[i].codepoint);
        // The order is worked out per line, after wrapping, because a reversed run must not reach
        // across a break.
        VisualLine visual = VisualOrder(codepoints, direction);
        // v counts within the line and i within the whole text. Caret stops are stored by i, so
        // they stay in reading order although x moves in drawing order.
        for (size_t v : visual.order) {
            size_t i = ranges[l].begin + v;
            const Glyph& g = glyphs[i];
            // A caret stands on the side a character is read from.
            block->caretStops[i] = {visual.rightToLeft[v] ? x + g.advance : x, line.top, line.height};
            uint32_t drawn = visual.rightToLeft[v] ? Mirrored(g.codepoint) : g.codepoint;
            // drawn holds the line as it appears on screen, with brackets mirrored, while plain
            // keeps the reading order.
            AppendUtf8(line.drawn, drawn);
            // Spaces and invisible characters are not stored for drawing, but x still moves past
            // them.
            if (!drawsNothing(g.codepoint) && g.codepoint != '\n')
                block->glyphs.push_back({drawn, g.font, x, baseline, g.color, g.mark});
            x += g.advance;
        }
        // A right-to-left line ends at its left edge, so the caret after its last character stands
        // there.
        if (visual.lineRightToLeft) x = line.x;
        // The break after the line (a newline, the space a wrap ate, or the end) sits at its end.
        TextBlock::CaretStop end{x, line.top, line.height};
        // When a word was cut, this index is the first glyph of the next line. The next pass
        // overwrites it with the right place if that line is kept.
        block->caretStops[ranges[l].end] = end;
        if (l + 1 == kept)
            for (size_t i = ranges[l].end; i < block->caretStops.size(); ++i)
                block->caretStops[i] = end;
    }
    return block;
}

// Lays `glyph` over `image` in `color` ("over" compositing, straight alpha).
void blend(Image& image, const GlyphImage& glyph, int left, int top, uint32_t color) {
    // The packed color holds red, green, blue and alpha from the top byte down. Alpha is scaled to
    // 0..1 because it multiplies the coverage.
    float cr = static_cast<float>(color >> 24), cg = static_cast<float>((color >> 16) & 255),
          cb = static_cast<float>((color >> 8) & 255), ca = static_cast<float>(color & 255) / 255.0f;
    for (int y = 0; y < glyph.height; ++y) {
        int iy = top + y;
        // Parts of a glyph outside the image are skipped, which also covers marks moved past the
        // left edge and text beyond the size limit.
        if (iy < 0 || iy >= image.height) continue;
        for (int x = 0; x < glyph.width; ++x) {
            int ix = left + x;
            if (ix < 0 || ix >= image.width) continue;
            uint8_t coverage = glyph.alpha[static_cast<size_t>(y) * glyph.width + x];
            if (!coverage) continue;
            float sa = coverage / 255.0f * ca;
            uint8_t* p = image.Pixel(ix, iy);
            float da = p[3] / 255.0f;
            // The colors are divided by oa because they are stored without alpha multiplied in.
            // Coverage 128 of opaque red over an empty pixel keeps red at 255 with alpha 128; over
            // opaque black it gives red 128 with alpha 255.
            float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            p[0] = static_cast<uint8_t>(std::lround((cr * sa + p[0] * da * (1 - sa)) / oa));
            p[1] = static_cast<uint8_t>(std::lround((cg * sa + p[1] * da * (1 - sa)) / oa));
            p[2] = static_cast<uint8_t>(std::lround((cb * sa + p[2] * da * (1 - sa)) / oa));
            p[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
    }
}

// The map does not keep blocks alive. A block lives as long as someone outside holds it or it
// still has a place in recent.
struct Cache {
    std::unordered_map<std::string, std::weak_ptr<TextBlock>> blocks;
    // Recently used blocks stay alive a while, so texts that come back (pooled widgets,
    // counters that return to a value) are not laid out again.
    std::vector<std::shared_ptr<TextBlock>> recent;
    // The slot to overwrite next, taken modulo RecentBlocks once recent is full, so the block laid
    // out longest ago goes first. Finding a block in the map does not renew its place.
    size_t next = 0;
};
Cache& cache() {
    // Never destroyed: blocks hand their textures back, and the texture store may already be
    // gone when statics are torn down at exit.
    static Cache* c = new Cache;
    return *c;
}
constexpr size_t RecentBlocks = 256;
constexpr int MaxTexturePixels = 4096;
} // namespace

// A block owns both textures, and their ids go back to the pool for the next text.
TextBlock::~TextBlock() {
    releaseTexture(texture);
    releaseTexture(silhouette);
}

// Every field that changes the result of layout has to be in the key, or requests that look
// different would share one block. The text comes last, so a separator inside it cannot be taken
// for a field.
std::string TextRequest::Key() const {
    std::string key;
    key.reserve(text.size() + font.size() + 64);
    key += font;
    key += '\x1f';
    // Fractions count to a thousandth: pixelsPerUnit 1.0001 and 1.0004 both give 1000 and share a
    // block.
    for (long v :
         {static_cast<long>(fontSize), std::lround(pixelsPerUnit * 1000), static_cast<long>(style),
          static_cast<long>(horizontalAlign), static_cast<long>(wrapWidth), static_cast<long>(maxHeight),
          std::lround(lineSpacing * 1000), static_cast<long>(rich), static_cast<long>(rgb)}) {
        key += std::to_string(v);
        key += '\x1f';
    }
    key += text;
    return key;
}

std::shared_ptr<TextBlock> AcquireText(const TextRequest& request) {
    Cache& c = cache();
    std::string key = request.Key();
    auto found = c.blocks.find(key);
    // An entry may outlive its block. Then lock gives null, and the new block takes over the entry
    // below.
    if (found != c.blocks.end())
        if (auto alive = found->second.lock()) return alive;
    std::shared_ptr<TextBlock> block = layout(request);
    // Dead entries are not removed when their block dies, so they are swept once the map holds
    // more than 1024 entries.
    if (c.blocks.size() > 4 * RecentBlocks)
        std::erase_if(c.blocks, [](const auto& entry) { return entry.second.expired(); });
    c.blocks[std::move(key)] = block;
    if (c.recent.size() < RecentBlocks)
        c.recent.push_back(block);
    else
        c.recent[c.next++ % RecentBlocks] = block;
    return block;
}

// Works once per block, because the glyph list is emptied at the end. The flag is set first, so a
// text with nothing to draw is not tried again.
void Rasterise(TextBlock& block) {
    if (block.rasterised) return;
    block.rasterised = true;
    ++rasters;
    int width = block.width, height = block.height;
    for (const PlacedGlyph& g : block.glyphs) {
        const GlyphImage& image = glyphImage(static_cast<platform::FontFace*>(g.font), g.codepoint);
        // A glyph's picture can be wider than its advance; without this the last letter of a line
        // could lose its right edge.
        width = std::max(width, static_cast<int>(std::lround(g.x)) + image.width);
    }
    // A text of spaces alone ends here. Its texture stays unset, which Silhouette checks for.
    if (width <= 0 || height <= 0) {
        block.glyphs.clear();
        return;
    }
    // A runaway text (a whole log in one label) must not ask for gigabytes: what lies beyond
    // a few screens is cut off.
    width = std::min(width, MaxTexturePixels);
    height = std::min(height, MaxTexturePixels);
    Image image(width, height);
    // Describes the last glyph that was no mark. VisualOrder keeps marks behind their base, so the
    // glyph drawn before a mark is the one it belongs to.
    int baseLeft = 0, baseInkLeft = 0, baseInkRight = 0;
    for (const PlacedGlyph& g : block.glyphs) {
        auto* font = static_cast<platform::FontFace*>(g.font);
        const GlyphImage& glyph = glyphImage(font, g.codepoint);
        // The picture's top lies one ascent above the baseline: baseline 30 and ascent 24 give row
        // 6. Each glyph uses its own font's ascent, which lines up mixed sizes.
        int top = static_cast<int>(std::lround(g.baseline)) - platform::FontAscent(font);
        int left = static_cast<int>(std::lround(g.x));
        int inkLeft = glyph.inkLeft, inkRight = glyph.inkRight;
        // With a base at 40 whose ink spans 2 to 10 and a mark whose ink spans 0 to 4, left is 40
        // + 6 - 2 = 44, and both centres fall on 46.
        if (g.mark) {
            // A mark's ink is centred over its base's ink, whatever bearings the font gives it.
            left = baseLeft + (baseInkLeft + baseInkRight) / 2 - (inkLeft + inkRight) / 2;
        } else {
            baseLeft = left;
            baseInkLeft = inkLeft;
            baseInkRight = inkRight;
        }
        blend(image, glyph, left, top, g.color);
    }
    // These can differ from width and height of the block: larger where a glyph sticks out,
    // smaller where the limit cut the text.
    block.imageWidth = width;
    block.imageHeight = height;
    block.texture = makeTexture(std::move(image));
    block.glyphs.clear();
    block.glyphs.shrink_to_fit();
}

// Draws the text first if that has not happened yet. The result is made once and kept, and it is
// zero when the text has no texture.
TextureId Silhouette(TextBlock& block) {
    Rasterise(block);
    if (block.silhouette || !block.texture) return block.silhouette;
    const Image* source = TextureImage(block.texture);
    if (!source) return 0;
    // Copied before makeTexture is called, so the text's own pixels stay as they are. Alpha is
    // left alone and carries the shape.
    Image white = *source;
    for (size_t i = 0; i < white.rgba.size(); i += 4)
        white.rgba[i] = white.rgba[i + 1] = white.rgba[i + 2] = 255;
    block.silhouette = makeTexture(std::move(white));
    return block.silhouette;
}

bool Drawable(const std::string& font, uint32_t codepoint) {
    if (codepoint == ' ' || codepoint == '\n' || IsInvisibleFormat(codepoint)) return true;
    // The same two fonts are asked in the same order as in layout. Only whether the glyph exists
    // matters, so one fixed pixel size serves for every question.
    for (const char* resource : {font.c_str(), FallbackFont})
        if (platform::FontFace* face = fonts().Get(resource, 24, false, false))
            if (platform::HasGlyph(face, codepoint)) return true;
    return false;
}

// Requests answered from the cache do not raise this number, so comparing it before and after a
// change shows whether texts were laid out again.
long LayoutCount() {
    return layouts;
}
long RasterCount() {
    return rasters;
}

} // namespace engine::canvas
