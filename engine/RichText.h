#pragma once
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    float size = 14; // canvas units, like a text's font size
    Color color = Color::White();
    bool bold = false, italic = false;
    bool operator==(const TextRun&) const = default;
};

// Splits text with inline tags into runs: <b>...</b>, <i>...</i>, <size=N>...</size> and
// <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA>...</color>, nested in any order. A tag that is not one of
// these, is malformed, or closes a tag that is not the innermost open one is kept as literal
// text; tags left open apply to the end of the text. Adjacent runs of one style are merged.
// Between <noparse> and </noparse> everything is literal text.
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base);

// Text a player wrote (a name), made safe to put into a rich text: it shows exactly as written,
// tags and all, in the style around it.
std::string EscapeRichText(std::string_view text);

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (either case); false for anything else.
bool ParseHtmlColor(std::string_view text, Color& color);

} // namespace engine
