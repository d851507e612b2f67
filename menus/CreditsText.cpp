/*
 * Builds the two texts of the credits as rich text with size, bold and italic tags. The game's own
 * credits are written out line by line, while the licences come from two constant tables that
 * appendCredits formats in the same way, so a new library or tool needs only a table entry.
 */
#include "menus/CreditsText.h"

#include <array>
#include <string_view>

namespace menus {

namespace {
// One line of a licence table. The views point at string literals, which live as long as the
// program. The tables state their length, so an added entry needs the count raised; a count that
// is too high would leave empty entries that print as a bare dash.
struct Credit {
    std::string_view name;
    std::string_view licence;
};

// In the game and its data: linked libraries, fonts and what they pull in.
constexpr std::array<Credit, 14> kShipped{{
    {"SDL2, SDL2_image, SDL2_ttf", "zlib License"},
    {"FreeType", "FreeType License"},
    {"HarfBuzz", "MIT License"},
    {"libpng", "PNG Reference Library License v2"},
    {"zlib", "zlib License"},
    {"libcurl", "curl License"},
    {"OpenSSL", "Apache License 2.0"},
    {"SQLite", "Public Domain"},
    {"libogg, libvorbis (Xiph.Org)", "BSD 3-Clause License"},
    {"nlohmann/json", "MIT License"},
    {"GNU C++ library (libstdc++)", "GPL 3 with the GCC Runtime Library Exception"},
    {"DejaVu Sans fonts", "Bitstream Vera Fonts License (and public domain changes)"},
    {"Jura font", "SIL Open Font License 1.1"},
    {"Symbola font (George Douros)", "free for any use"},
}};

// Used to build, test and serve it.
constexpr std::array<Credit, 14> kTools{{
    {"GCC", "GPL 3"},
    {"CMake", "BSD 3-Clause License"},
    {"librsvg (rsvg-convert)", "LGPL 2.1 or later"},
    {"clang-format (LLVM)", "Apache License 2.0 with LLVM Exception"},
    {"GoogleTest", "BSD 3-Clause License"},
    {"Google Benchmark", "Apache License 2.0"},
    {"Python", "Python Software Foundation License"},
    {"Xvfb (X.Org)", "MIT/X11 License"},
    {"Boost (game server)", "Boost Software License 1.0"},
    {"libsodium (game server)", "ISC License"},
    {"PostgreSQL and libpq (game server)", "PostgreSQL License"},
    {"cpp-httplib (server tests)", "MIT License"},
    {"wrk (server benchmark)", "Apache License 2.0"},
    {"curl (server tests)", "curl License"},
}};

// Appends a heading and then a line for each entry, such as "zlib - <i>zlib License</i>". It adds
// to the text it is given, so sections appear in the order of the calls.
void appendCredits(std::string& text, std::string_view heading, const auto& credits) {
    text += "<b><size=30>";
    text += heading;
    text += "</size></b>\n";
    for (const Credit& credit : credits) {
        text += credit.name;
        text += " - <i>";
        text += credit.licence;
        text += "</i>\n";
    }
}
} // namespace

std::string GameCreditsText() {
    // Each heading opens and closes its own tags, and a blank line parts one section from the
    // next.
    std::string text = "<size=50>CREDITS</size>\n--------------------\n";
    text += "<b><size=30>Code, Design, Sound, UI</size></b>\nTamwick\n\n";
    text += "<b><size=30>Music</size></b>\n";
    text += "<i>Elemora Basic</i>:   Tamwick\n";
    text += "<i>Dozuzuvuzad Iruduzurav</i>:   Orrin Vale\n";
    text += "<i>Cindervale</i>:   Tamwick\n\n";
    text += "<b><size=30>Additional Art</size></b>\nOrrin Vale\n\n";
    text += "<b><size=30>Special Thanks</size></b>\n";
    text += "The SDL developers, The Xiph.Org Foundation, The DejaVu font project";
    return text;
}

// Each section ends with a single line break, so the extra one between the calls makes the blank
// line before the second heading.
std::string LicenceCreditsText() {
    std::string text;
    appendCredits(text, "In the Game", kShipped);
    text += "\n";
    appendCredits(text, "Tools", kTools);
    text += "\nThe music and sounds are made by the game's own synthesiser at build time; the sprites are "
            "the game's own drawings.";
    return text;
}

} // namespace menus
