#pragma once
#include "engine/Behaviour.h"
#include "engine/Sprite.h"
#include "rules/Element.h"
#include "rules/WellBlock.h"

#include <array>
#include <string>
#include <vector>

namespace puzzle {

class Block;

// Makes the falling pairs visible: the block objects of the session (pooled first in, first out
// and reused for the whole run), the two-block preview beside the well, and the painting of
// blocks in the current theme's colours or sprites. The pair flow itself runs in the session.
class BlockPairManager : public engine::Behaviour {
public:
    static inline BlockPairManager* instance = nullptr;
    // The drawing layer the cameras show and hide with the blocks.
    static constexpr int kBlockLayer = 10;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Brings every block object and the preview in line with the session.
    void LateUpdate() override;

    static void Initialize();
    static void StartNewGame();
    static void DoGameOver();
    static void InitializePreviewBlocks();
    static void InitializeBlockPair();
    static Block* SpawnBlock(Element type, int column);
    // Returns a block object to the pool (and its block to the session's pool); returns nothing.
    static std::nullptr_t DestroyAndPool(engine::GameObject* blockObject);
    static void RemoveBlockFromPair(bool isLeft);
    static void QueueDiamond();
    static void UpdateControls();

    // Theme hooks.
    static void ChangeBlockColors(engine::Color newEarthColor, engine::Color newAirColor,
                                  engine::Color newWaterColor, engine::Color newFireColor);
    static void ChangeBlockSprites(const std::vector<const engine::Sprite*>& newEarthSprites,
                                   const std::vector<const engine::Sprite*>& newAirSprites,
                                   const std::vector<const engine::Sprite*>& newWaterSprites,
                                   const std::vector<const engine::Sprite*>& newFireSprites);
    static void ChangeDiamond(const std::string& newDiamondType,
                              const std::vector<const engine::Sprite*>& newSprites);
    static void ChangePreviewBlockPosition(engine::Vec3 block1Position, engine::Vec3 block2Position);

    // The block object showing a block of the session, or nullptr.
    static engine::GameObject* BlockObject(BlockId id);
    static Block* LeftBlock();
    static Block* RightBlock();
    static engine::GameObject* PreviewLeftBlock() { return instance->previewLeft_; }
    static engine::GameObject* PreviewRightBlock() { return instance->previewRight_; }
    // Paints every block object and the preview now.
    static void SyncViews();

    engine::Color earthColor{0.5f, 0.25f, 0, 1};
    engine::Color airColor{0.5f, 1, 0.7f, 1};
    engine::Color waterColor{0, 0, 1, 1};
    engine::Color fireColor{1, 0, 0, 1};
    std::vector<const engine::Sprite*> earthSprites, airSprites, waterSprites, fireSprites;
    const engine::Sprite* blankSprite = nullptr;
    std::string tileType = "DEFAULT";
    std::string diamondType = "DEFAULT";
    engine::Color diamondColor = engine::Color::White();
    std::vector<const engine::Sprite*> diamondSprites;
    engine::Vec3 PreviewLeftBlockPosition{-1, 14, 0.1f};
    engine::Vec3 PreviewRightBlockPosition{6, 14, 0.1f};

private:
    struct View {
        engine::GameObject* object = nullptr;
        Element painted = Element::None;
        int paintedLook = -1;
    };

    void buildTemplate();
    View& viewOf(BlockId id);
    void syncBlock(BlockId id);
    void syncPreview();
    void setBlockType(engine::GameObject& object, Element element);
    void paintVoid(engine::GameObject& object);
    void clearVoidLook(engine::GameObject& object);
    void destroyPreview();

    engine::GameObject* blockInstance_ = nullptr;
    std::array<const engine::Sprite*, kElementCount> markSprites_{};
    std::vector<View> views_;
    engine::GameObject* previewLeft_ = nullptr;
    engine::GameObject* previewRight_ = nullptr;
    Element previewLeftPainted_ = Element::None;
    Element previewRightPainted_ = Element::None;
    int previewLook_ = -1;
    // Raised by every theme change: each object repaints once.
    int look_ = 0;
};

} // namespace puzzle
