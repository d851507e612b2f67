/*
 * Mirrors the session's block pool and pair flow into scene objects. SyncViews walks the ids made
 * so far, gives each an object copied from a hidden template, carries position and scale across,
 * and repaints only when the element or the look counter differs from what was last painted; the
 * preview is repainted by the same rule. Calls that change the game go to the session first, and
 * several sync straight after instead of waiting for LateUpdate. SyncViews and the theme hooks go
 * through `instance`, so Awake must have run before them.
 */
#include "puzzle/BlockPairManager.h"

#include "engine/Resources.h"
#include "puzzle/Block.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockMark.h"
#include "puzzle/Diamond.h"
#include "puzzle/GameManager.h"
#include "shell/MainManager.h"

#include <algorithm>

namespace puzzle {

namespace {
GameSession& session() {
    return GameManager::Session();
}

// Only the first sprite of a theme's list is used; an empty list gives null, which leaves the tile
// without a sprite.
const engine::Sprite* firstOf(const std::vector<const engine::Sprite*>& sprites) {
    return sprites.empty() ? nullptr : sprites.front();
}
} // namespace

void BlockPairManager::Awake() {
    instance = this;
}

void BlockPairManager::OnDestroy() {
    // If another manager has already taken over in its own Awake, the pointer is its own and must
    // stay.
    if (instance == this) instance = nullptr;
}

void BlockPairManager::Start() {
    if (!blockInstance_) buildTemplate();
}

// Runs once, from whichever comes first of Start, SyncViews and SpawnBlock, because blocks can be
// asked for before Start. viewOf copies the result, so it has to exist before any view is made.
void BlockPairManager::buildTemplate() {
    blankSprite = engine::Resources::LoadSprite("Sprites/blank_tile");
    for (Element e : {Element::Earth, Element::Air, Element::Water, Element::Fire, Element::Void})
        markSprites_[static_cast<std::size_t>(e)] = LoadBlockMark(e);
    blockInstance_ = engine::GameObject::Create("Block");
    auto* renderer = blockInstance_->AddComponent<engine::SpriteRenderer>();
    renderer->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
    renderer->sprite = blankSprite;
    blockInstance_->AddComponent<Block>();
    AddBlockMark(*blockInstance_);
    // Follows AddBlockMark so that the mark, a child object, is put on the block layer as well.
    blockInstance_->SetLayerRecursively(kBlockLayer);
    blockInstance_->SetActive(false);
}

void BlockPairManager::LateUpdate() {
    SyncViews();
}

void BlockPairManager::SyncViews() {
    BlockPairManager& self = *instance;
    if (!self.blockInstance_) self.buildTemplate();
    const BlockPool& pool = session().Pool();
    for (int id = 0; id < pool.Made(); ++id)
        self.syncBlock(static_cast<BlockId>(id));
    self.syncPreview();
}

BlockPairManager::View& BlockPairManager::viewOf(BlockId id) {
    auto index = static_cast<std::size_t>(id);
    // Block ids index the views directly: id 5 on an empty vector makes six entries, and the other
    // five get their objects when their own ids are asked for. Growing may move the vector, so a
    // View reference must not be kept across a call for another id.
    if (views_.size() <= index) views_.resize(index + 1);
    View& view = views_[index];
    if (!view.object) {
        view.object = engine::GameObject::Copy(*blockInstance_);
        view.object->SetName("PooledBlock");
        view.object->GetComponent<Block>()->SetId(id);
    }
    return view;
}

void BlockPairManager::syncBlock(BlockId id) {
    const WellBlock& block = session().Pool()[id];
    View& view = viewOf(id);
    engine::GameObject& object = *view.object;
    if (!block.inUse) {
        if (object.activeSelf()) {
            // An object is reused for the same id, whatever element comes next, so the void look
            // has to go before it is hidden.
            clearVoidLook(object);
            object.SetName("PooledBlock");
            object.SetActive(false);
            // Forces a fresh paint on reuse: the void look was just removed, so a new void block
            // must not count as already painted.
            view.painted = Element::None;
        }
        return;
    }
    if (!object.activeSelf()) {
        object.SetName("Block");
        object.SetActive(true);
    }
    object.transform().SetPosition({block.x, block.y, 0});
    // Clearing subtracts from the scale each frame and can step past zero; a scale of -0.02 is
    // drawn as 0 instead of as a mirrored tile.
    object.transform().SetLocalScale({std::max(block.scaleX, 0.0f), std::max(block.scaleY, 0.0f), 1});
    // Position and scale are carried over every time, but painting is skipped while both the
    // element and the theme's look are unchanged. Without this a void block would rebuild its
    // Diamond every frame.
    if (view.painted == block.type && view.paintedLook == look_) return;
    if (block.type == Element::Void) {
        paintVoid(object);
    } else {
        clearVoidLook(object);
        setBlockType(object, block.type);
    }
    view.painted = block.type;
    view.paintedLook = look_;
}

void BlockPairManager::syncPreview() {
    const PairFlow& pairs = session().Pairs();
    if (!pairs.hasPreview) {
        // Also forgets the objects, so the next preview is built anew by the code below.
        destroyPreview();
        return;
    }
    if (!previewLeft_) {
        previewLeft_ = engine::GameObject::Create("PreviewBlock_Left");
        auto* renderer = previewLeft_->AddComponent<engine::SpriteRenderer>();
        renderer->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
        renderer->sprite = engine::Resources::LoadSprite("Sprites/block_texture");
        AddBlockMark(*previewLeft_);
        previewLeft_->SetLayerRecursively(kBlockLayer);
        previewLeft_->transform().SetPosition(PreviewLeftBlockPosition);
        // The right block is a copy of the left, so the material, mark and layer must be set on
        // the left before this point.
        previewRight_ = engine::GameObject::Copy(*previewLeft_);
        previewRight_->SetName("PreviewBlock_Right");
        previewRight_->transform().SetPosition(PreviewRightBlockPosition);
        // The new objects carry no element yet; None makes the comparisons below paint them even
        // if the types match those of the preview before.
        previewLeftPainted_ = previewRightPainted_ = Element::None;
    }
    // Must be worked out before previewLook_ is brought up to date. previewLook_ starts at -1 and
    // look_ at 0, so the first preview is always painted.
    bool repaint = previewLook_ != look_;
    previewLook_ = look_;
    if (repaint || previewLeftPainted_ != pairs.previewLeftType)
        setBlockType(*previewLeft_, pairs.previewLeftType);
    if (repaint || previewRightPainted_ != pairs.previewRightType) {
        if (pairs.previewRightType == Element::Void) {
            paintVoid(*previewRight_);
        } else {
            clearVoidLook(*previewRight_);
            setBlockType(*previewRight_, pairs.previewRightType);
        }
    }
    previewLeftPainted_ = pairs.previewLeftType;
    previewRightPainted_ = pairs.previewRightType;
}

void BlockPairManager::destroyPreview() {
    if (previewLeft_) engine::GameObject::Destroy(previewLeft_);
    if (previewRight_) engine::GameObject::Destroy(previewRight_);
    previewLeft_ = previewRight_ = nullptr;
}

// Paints the four plain elements, from theme sprites or flat colours. Whatever is not earth, air
// or water takes the fire branch, so void blocks are sent to paintVoid instead.
void BlockPairManager::setBlockType(engine::GameObject& object, Element element) {
    auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    if (tileType == "SPRITE") {
        // Resets the tint that an earlier flat-colour paint may have left on this renderer.
        renderer->color = engine::Color::White();
        renderer->sprite = element == Element::Earth   ? firstOf(earthSprites)
                           : element == Element::Air   ? firstOf(airSprites)
                           : element == Element::Water ? firstOf(waterSprites)
                                                       : firstOf(fireSprites);
        // A theme's own tiles carry the marks too: their colours may be as hard to tell apart.
        ShowBlockMark(object, element, markSprites_[static_cast<std::size_t>(element)]);
        return;
    }
    // The object may still show a theme sprite, so the blank tile goes back before the flat colour
    // is applied.
    renderer->sprite = blankSprite;
    renderer->color = element == Element::Earth   ? earthColor
                      : element == Element::Air   ? airColor
                      : element == Element::Water ? waterColor
                                                  : fireColor;
    ShowBlockMark(object, element, markSprites_[static_cast<std::size_t>(element)]);
}

void BlockPairManager::paintVoid(engine::GameObject& object) {
    // A theme change repaints blocks that are already void; removing the old look first keeps a
    // second Diamond from being stacked on it.
    clearVoidLook(object);
    object.AddComponent<Diamond>()->Initialize(diamondType, diamondColor, diamondSprites);
    // Every void look carries the void's mark, the animated ones too.
    ShowBlockMark(object, Element::Void, markSprites_[static_cast<std::size_t>(Element::Void)]);
}

void BlockPairManager::clearVoidLook(engine::GameObject& object) {
    if (auto* diamond = object.GetComponent<Diamond>()) diamond->RemoveDiamond();
}

void BlockPairManager::Initialize() {}

void BlockPairManager::StartNewGame() {
    if (BlockControlManager::instance) {
        BlockControlManager::InitializeControlButtons();
        BlockControlManager::ShowControlButtons();
    }
    session().Pairs().StartNewGame();
    // Shows the new state at once, without waiting for LateUpdate.
    SyncViews();
}

void BlockPairManager::DoGameOver() {
    session().Pairs().DoGameOver();
    if (BlockControlManager::instance) BlockControlManager::HideControlButtons();
}

void BlockPairManager::InitializePreviewBlocks() {
    session().Pairs().InitializePreviewBlocks();
    SyncViews();
}

void BlockPairManager::InitializeBlockPair() {
    session().Pairs().InitializeBlockPair();
    SyncViews();
}

// Syncs just the new block, so its object is placed, painted and active before the caller gets it.
// The returned component belongs to the id's pooled object and will show another block once this
// one is released and its id reused.
Block* BlockPairManager::SpawnBlock(Element type, int column) {
    BlockId id = session().Pairs().SpawnBlock(type, column);
    if (!instance->blockInstance_) instance->buildTemplate();
    instance->syncBlock(id);
    return instance->viewOf(id).object->GetComponent<Block>();
}

// The null result lets a caller release an object and clear its pointer in one assignment. Objects
// without a Block component, such as the preview tiles, are left untouched.
std::nullptr_t BlockPairManager::DestroyAndPool(engine::GameObject* blockObject) {
    if (!blockObject) return nullptr;
    if (Block* block = blockObject->GetComponent<Block>(); block && block->id() != kNoBlock) {
        // The pair lets go of the id before it is released; otherwise it could go on steering a
        // block that the pool has handed out again. The sync comes last because it hides the
        // object only once the pool shows it as free.
        session().Pairs().RemoveBlockFromPair(block->id());
        session().Pool().Release(block->id());
        instance->syncBlock(block->id());
    }
    return nullptr;
}

// Empties one slot of the pair only; the block itself stays in use in the pool.
void BlockPairManager::RemoveBlockFromPair(bool isLeft) {
    PairFlow& pairs = session().Pairs();
    (isLeft ? pairs.LeftBlock : pairs.RightBlock) = kNoBlock;
}

void BlockPairManager::QueueDiamond() {
    session().Pairs().QueueDiamond();
}
void BlockPairManager::UpdateControls() {
    BlockControlManager::UpdateControls();
}

void BlockPairManager::ChangeBlockColors(engine::Color newEarthColor, engine::Color newAirColor,
                                         engine::Color newWaterColor, engine::Color newFireColor) {
    BlockPairManager& self = *instance;
    self.earthColor = newEarthColor;
    self.airColor = newAirColor;
    self.waterColor = newWaterColor;
    self.fireColor = newFireColor;
    self.tileType = "DEFAULT";
    // Every view painted with the old number is now out of date: going from 0 to 1, a block with
    // paintedLook 0 fails the check in syncBlock and is repainted once by the SyncViews below.
    ++self.look_;
    SyncViews();
}

void BlockPairManager::ChangeBlockSprites(const std::vector<const engine::Sprite*>& newEarthSprites,
                                          const std::vector<const engine::Sprite*>& newAirSprites,
                                          const std::vector<const engine::Sprite*>& newWaterSprites,
                                          const std::vector<const engine::Sprite*>& newFireSprites) {
    BlockPairManager& self = *instance;
    self.earthSprites = newEarthSprites;
    self.airSprites = newAirSprites;
    self.waterSprites = newWaterSprites;
    self.fireSprites = newFireSprites;
    self.tileType = "SPRITE";
    ++self.look_;
    SyncViews();
}

void BlockPairManager::ChangeDiamond(const std::string& newDiamondType,
                                     const std::vector<const engine::Sprite*>& newSprites) {
    // Affects void looks made from now on.
    instance->diamondType = newDiamondType;
    // look_ is not raised here, so a void block on screen keeps its look until something else
    // repaints it, such as the next colour or sprite change.
    instance->diamondColor = engine::Color::White();
    instance->diamondSprites = newSprites;
}

void BlockPairManager::ChangePreviewBlockPosition(engine::Vec3 block1Position, engine::Vec3 block2Position) {
    BlockPairManager& self = *instance;
    self.PreviewLeftBlockPosition = block1Position;
    self.PreviewRightBlockPosition = block2Position;
    // syncPreview places the tiles only when it creates them, so a preview already on screen is
    // moved here; a later one reads the stored positions.
    if (self.previewLeft_ && self.previewRight_) {
        self.previewLeft_->transform().SetPosition(block1Position);
        self.previewRight_->transform().SetPosition(block2Position);
    }
}

engine::GameObject* BlockPairManager::BlockObject(BlockId id) {
    // Views are made by syncing, so a block taken from the pool since the last sync may have no
    // entry yet.
    if (id == kNoBlock || static_cast<std::size_t>(id) >= instance->views_.size()) return nullptr;
    return instance->views_[static_cast<std::size_t>(id)].object;
}

Block* BlockPairManager::LeftBlock() {
    engine::GameObject* object = BlockObject(session().Pairs().LeftBlock);
    return object ? object->GetComponent<Block>() : nullptr;
}

Block* BlockPairManager::RightBlock() {
    engine::GameObject* object = BlockObject(session().Pairs().RightBlock);
    return object ? object->GetComponent<Block>() : nullptr;
}

} // namespace puzzle
