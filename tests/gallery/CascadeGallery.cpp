// A game in play through a three-step cascade, caught as its points and chain banner rise, at a
// desktop, a 4:3, a wide and a phone screen: cascade_gallery OUTPUT_DIR (drawn only).
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Options.h"
#include "engine/Store.h"
#include "menus/TitleScreen.h"
#include "online/LoginManager.h"
#include "puzzle/GameManager.h"
#include "shell/InitializerScript.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Advances the game with no input at a fixed sixtieth of a second per frame, so 120 frames are two
// seconds of game time however long the drawing takes.
void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
}

// Any letter without a case, the dot included, means an empty cell, which placeWell takes as the
// top of a column.
puzzle::Element elementOf(char letter) {
    switch (letter) {
    case 'E':
        return puzzle::Element::Earth;
    case 'A':
        return puzzle::Element::Air;
    case 'W':
        return puzzle::Element::Water;
    case 'F':
        return puzzle::Element::Fire;
    default:
        return puzzle::Element::None;
    }
}

// Rows from the top; each column packed from the floor. The first step clears the fires and the
// waters, the earths then fall into a square: a chain of two.
const std::vector<std::string> kWell = {
    ".E..WW",
    "AEE.WW",
    "FFE.FF",
    "FFEEFF",
};

// Fills the well straight from kWell, without playing any pairs. Each row needs at least
// kTowerWidth letters, as the column number indexes into it.
void placeWell(puzzle::GameSession& session) {
    // Rows are read from the last one up, because blocks are added from the floor. Column 0 gives
    // F, F, A and then stops at the dot.
    for (int column = 0; column < puzzle::kTowerWidth; ++column)
        for (auto row = kWell.rbegin(); row != kWell.rend(); ++row) {
            const puzzle::Element type = elementOf((*row)[static_cast<std::size_t>(column)]);
            // Ends the column at its first gap, so a letter drawn above a dot would be left out.
            if (type == puzzle::Element::None) break;
            const puzzle::BlockId id = session.Pool().Take();
            puzzle::WellBlock& block = session.Pool()[id];
            // Type and column are set before the block is added, since AddBlockToColumn is given
            // nothing but the id.
            block.type = type;
            block.column = column;
            session.Well().AddBlockToColumn(id);
        }
    session.Well().ConsumeVoidTouch();
}

// Runs one whole session at the given size, from starting the services to stopping them, and
// returns true only if all four pictures were saved.
bool shoot(const std::filesystem::path& folder, int width, int height) {
    engine::Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.seed = 1;
    options.offline = true;
    options.store = (folder / "cascade-gallery-store.db").string();
    // The sizes share one store path, so the file is deleted first: each session then starts
    // without what an earlier one saved. A file that is not there is no error.
    std::filesystem::remove(options.store);
    engine::Engine::StartServices(options);
    engine::Graphics::OpenOffscreen(width, height);
    shell::InitializerScript::CreateStartupScene();
    step(3);
    online::LoginManager::LoginAsOfflineGuest();
    engine::Store::SetInt("high_score", 1); // no tutorial
    step(120);                              // the title animation
    menus::TitleScreen::tryStart();
    step(30);
    puzzle::GameManager::StartNewGameFromMenu();
    step(90);
    puzzle::GameSession& session = puzzle::GameManager::Session();
    // The pairs are made inactive before the blocks go in; the cascade is then started by the
    // direct call to CheckForDestroyBlocks, not by a landing pair.
    session.Pairs().isActive = false;
    placeWell(session);
    session.CheckForDestroyBlocks(1);
    bool ok = true;
    // The numbers count frames since the cascade began, not frames to wait: 20 steps reach the
    // first, then 25 more each reach 45, 70 and 95.
    for (int frame : {20, 45, 70, 95}) {
        step(frame == 20 ? 20 : 25);
        const std::string path = (folder / ("cascade-" + std::to_string(frame) + "-" + std::to_string(width) +
                                            "x" + std::to_string(height) + ".png"))
                                     .string();
        const bool saved = engine::Graphics::SaveScreenshot(path);
        std::printf("%s %s\n", saved ? "saved" : "NOT SAVED", path.c_str());
        // A failed save is remembered but does not end the loop, so the later moments are still
        // drawn.
        ok = ok && saved;
    }
    // Must come before the next call of shoot, which deletes the store file and starts the
    // services again.
    engine::Engine::StopServices();
    return ok;
}

} // namespace

// The folder defaults to cascade-gallery under the working directory. The exit code is 1 if any
// picture at any size was not saved.
int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "cascade-gallery";
    std::filesystem::create_directories(folder);
    bool ok = true;
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{1280, 720}, {1024, 768}, {1600, 720}, {720, 1280}})
        ok = shoot(folder, width, height) && ok;
    return ok ? 0 : 1;
}
