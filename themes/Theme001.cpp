/*
 * Replaces the default look with thin outlines, bundle sprites and dark text on white panels. The
 * palette is handed to the trails, while the blocks are drawn from sprites, so changing a colour
 * here does not repaint the blocks.
 */
#include "themes/Theme001.h"

#include "engine/Resources.h"
#include "puzzle/BlockPairManager.h"

namespace themes {

void Theme001::updateColors() {
    airColor = {1, 0.949f, 0, 1};
    fireColor = {0.92549f, 0, 0.549f, 1};
    waterColor = {0, 0.67843f, 0.93725f, 1};
    earthColor = {0, 0, 0, 1};
    voidColor = {0.5f, 0.5f, 0.5f, 1};
    passColorsToTrails();
}

void Theme001::updateBackground() {
    setPanels({1, 1, 1, 0.5f}, {1, 1, 1, 1}, {1, 1, 1, 1});
    buildBlockWell();
}

void Theme001::buildBlockWell() {
    const engine::Sprite* line = engine::Resources::LoadSprite("Sprites/blank_tile");
    const engine::Color black{0, 0, 0, 1};
    addWellTile(line, black, {-0.525f, 7, 0}, {0.05f, 13}, false);
    addWellTile(line, black, {5.525f, 7, 0}, {0.05f, 13}, false);
    addWellTile(line, black, {2.5f, 0.475f, 0}, {6.1f, 0.05f}, false);
    addWellTile(line, black, {2.5f, 13.475f, 0}, {6.1f, 0.05f}, false);
}

void Theme001::updateBlocks() {
    setPictureBlocks(bundlePath, "earth_tile", "air_tile", "water_tile", "fire_tile");
    puzzle::BlockPairManager::ChangeDiamond("BW_VORTEX", {});
}

void Theme001::updatePreviewBlocks() {
    // Closer in than the default -1 and 6, because these walls are only 0.05 thick.
    puzzle::BlockPairManager::ChangePreviewBlockPosition({-0.05f, 14, 0.1f}, {5.05f, 14, 0.1f});
}

// The music installed last stays, in a game and in the store alike.
void Theme001::setAudio() {}
void Theme001::setPreviewAudio() {}

void Theme001::updateFont() {
    setTextLook(bundlePath + "Hyperspace_Bold", {0, 0, 0, 1}, "#888", "#911");
}

} // namespace themes
