#pragma once
#include "engine/UiRect.h"
#include "ui/Anchor.h"

#include <string>
#include <string_view>

namespace ui {

// Puts a widget's box where a placement says: pivot and anchor point together, the anchored
// position, the size.
void ApplyPlacement(engine::UiRect& box, const BoxPlacement& placement);

// A name built from two parts in a buffer that keeps its capacity, so building the names of
// pooled widgets again allocates nothing. The view is valid until the next Join on this buffer.
class NameBuffer {
public:
    std::string_view Join(std::string_view first, std::string_view second) {
        text_.assign(first.data(), first.size());
        text_.append(second.data(), second.size());
        return text_;
    }

private:
    std::string text_;
};

// "Sprites/" + name, for the sprites callers name without their folder.
std::string_view SpritePath(std::string_view imagePath);

} // namespace ui
