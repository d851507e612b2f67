#pragma once
#include "engine/UiText.h"

#include <cstdint>
#include <string_view>

namespace economy {

// Shows an amount in its label: whole ("1,250,000") where it fits on one line, else in the short
// form ("1.2M"), so that an amount never wraps inside its button or counter.
// A suffix (" / 100") follows either form.
void ShowAmount(engine::UiText& label, std::int64_t amount, std::string_view suffix = "");

} // namespace economy
