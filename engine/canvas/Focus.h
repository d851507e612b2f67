#pragma once

namespace engine {
class GameObject;
}

namespace engine::canvas {
// A finger went down on `hit` (null: on nothing): a focused input field elsewhere loses focus.
void PointerWentDown(GameObject* hit);
} // namespace engine::canvas
