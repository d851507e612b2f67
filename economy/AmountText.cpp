#include "economy/AmountText.h"

#include "engine/UiRect.h"
#include "puzzle/ScoreText.h"

namespace economy {

void ShowAmount(engine::UiText& label, std::int64_t amount, std::string_view suffix) {
    label.SetText(puzzle::FormatAmount(amount) + std::string(suffix));
    // measured unwrapped against the box: a wrapped line may be cut from view, not counted
    const engine::UiRect* box = label.rect();
    if (box && label.preferredWidth() > box->size().x + 0.5f)
        label.SetText(puzzle::FormatCompactAmount(amount) + std::string(suffix));
}

} // namespace economy
