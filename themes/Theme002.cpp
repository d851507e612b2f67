/*
 * Swaps the plain well, the coloured blocks and the default music for sprites from its bundle
 * folder and the Lanternfall track, while colours, preview block positions and fonts stay as in
 * Theme.
 */
#include "themes/Theme002.h"

#include "engine/Resources.h"
#include "puzzle/BlockPairManager.h"
#include "themes/TempoTable.h"

namespace themes {

void Theme002::updateBackground() {
    setPanels({0, 0, 0, 0.2f}, {0.2f, 0.2f, 0.2f, 1}, {0, 0, 0, 1});
    buildBlockWell();
}

void Theme002::buildBlockWell() {
    // White is the neutral tint, so the sprite keeps its own colours.
    buildTiledWell(engine::Resources::LoadSprite(bundlePath + "WellTile"), {1, 1, 1, 1});
}

void Theme002::updateBlocks() {
    setPictureBlocks(bundlePath, "earth_tile", "air_tile", "water_tile", "fire_tile");
    puzzle::BlockPairManager::ChangeDiamond("SPRITE",
                                            {engine::Resources::LoadSprite(bundlePath + "void_tile")});
}

void Theme002::setAudio() {
    setTrack("AudioTracks/Lanternfall", lanternfallTempoTableJson);
}

void Theme002::setPreviewAudio() {
    setPreview("AudioTracks/Lanternfall_Preview");
}

} // namespace themes
