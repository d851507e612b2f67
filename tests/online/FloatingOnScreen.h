#pragma once
#include "economy/FloatingTextManager.h"
#include "engine/UiText.h"
#include "ui/TextManager.h"

#include <string>
#include <string_view>

// Whether a floating text (a general one or the menu message line) reads `message` on screen now.
inline bool FloatingTextShows(std::string_view message) {
    auto shows = [message](engine::UiText* text) {
        return text && text->gameObject().activeSelf() && text->text() == message;
    };
    if (shows(economy::FloatingTextManager::MenuText())) return true;
    for (int i = 0; i < economy::FloatingTextManager::numTexts(); ++i)
        if (shows(ui::TextManager::GetText("floatingText" + std::to_string(i)))) return true;
    return false;
}
