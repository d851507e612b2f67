/*
 * Builds the card of results from pooled texts and images found by fixed string keys, and keeps
 * what it shows in one static record. Show fills that record first, because the helper that
 * creates the lines reads the card's width from it, then creates the panel before the texts and
 * the star so that they draw over it. Update is the path for later changes: it redraws the tally
 * row when the amounts differ and lays the whole card out again when the canvas width calls for
 * another card width. Hide clears the record and hands the elements back to their pools.
 */
#include "economy/ResultsCard.h"

#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiOutline.h"
#include "engine/UiText.h"
#include "puzzle/GameTextColors.h"
#include "puzzle/ScoreText.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"

#include <algorithm>

namespace economy::ResultsCard {

namespace {
using engine::TextAlignment;
using engine::UiText;

constexpr std::string_view kPanel = "resultsCardPanel";
constexpr std::string_view kStar = "resultsCardStar";
constexpr std::string_view kScore = "resultsCardScore";
constexpr std::string_view kBest = "resultsCardBest";
constexpr std::string_view kSpeed = "resultsCardSpeed";
constexpr std::string_view kTally = "resultsCardTally";

// Between the element buttons at the sides and the prompt under it, a little above the middle:
// as wide as the gap between the buttons leaves, within limits.
constexpr float kWidest = 440, kNarrowest = 270, kSideReserve = 374, kHeight = 280, kCentreY = 50;
constexpr int kScoreSize = 72, kLineSize = 28, kTallySize = 24;
constexpr engine::Color kPanelColor{0.1f, 0.11f, 0.16f, 0.92f};
constexpr engine::Color kGold{1, 0.84f, 0.25f, 1};

struct Shown {
    bool showing = false;
    float width = kWidest;
    int score = 0, speed = 0;
    bool bestScore = false, bestSpeed = false;
    // No amount starts at -1 in a real tally, so even an all-zero tally counts as a change and
    // gets its row drawn.
    Tally tally{-1, -1, -1};
};
Shown& shown() {
    static Shown s;
    return s;
}

// The canvas is 600 units high, so a 16:9 screen is about 1067 wide and leaves 1067 - 748 = 319
// for the card. A 4:3 screen leaves only 52, which is raised to 270; without a canvas the widest
// card is used.
float cardWidth() {
    const engine::Canvas* canvas = ui::TextManager::canvas();
    const float gap = canvas ? canvas->size().x - 2 * kSideReserve : kWidest;
    return std::clamp(gap, kNarrowest, kWidest);
}

// Here y counts from the card's centre, and the text box is 40 units narrower than the card. May
// return null, so callers test the result before using it.
UiText* line(std::string_view key, float y, float height, int size) {
    UiText* text = ui::TextManager::CreateText(key, {0, kCentreY + y}, {shown().width - 40, height},
                                               TextAlignment::MiddleCenter, "CENTER", size, true);
    if (!text) return nullptr;
    text->horizontalOverflow = engine::HorizontalOverflow::Overflow;
    text->gameObject().transform().SetAsLastSibling(); // over the panel
    return text;
}

// Takes the outline colour from the text's current colour, so set that colour first. An outline
// already on the object is reused instead of adding a second.
void rim(UiText& text) {
    auto* outline = text.gameObject().GetComponent<engine::UiOutline>();
    if (!outline) outline = text.gameObject().AddComponent<engine::UiOutline>();
    outline->effectColor = puzzle::ReadableOutlineFor(text.color);
    outline->effectDistance = {2, 2};
    outline->SetEnabled(true);
}
} // namespace

std::string ScoreLine(int score) {
    return puzzle::FormatAmount(score);
}

std::string SpeedLine(int speed, bool best) {
    return "Speed " + std::to_string(speed) + (best ? " (best)" : "");
}

std::string TallyLine(const Tally& tally, bool twoLines) {
    return "Coins +" + puzzle::FormatAmount(tally.coins) + "    Gems +" + puzzle::FormatAmount(tally.gems) +
           (twoLines ? "\n" : "    ") + "Elements +" + puzzle::FormatAmount(tally.elements);
}

void Show(int score, int speed, bool bestScore, bool bestSpeed) {
    shown() = Shown{true, cardWidth(), score, speed, bestScore, bestSpeed, {-1, -1, -1}};
    const float width = shown().width;
    if (engine::UiImage* panel =
            ui::ImageManager::CreateImage(kPanel, "button_square", 0, kCentreY, width, kHeight, "CENTER")) {
        panel->type = engine::ImageType::Sliced;
        panel->color = kPanelColor;
        panel->raycastTarget = false; // a tap anywhere moves the results on
        panel->gameObject().transform().SetAsLastSibling();
    }
    if (UiText* text = line(kScore, 70, 90, kScoreSize)) {
        text->SetText(ScoreLine(score));
        text->color = bestScore ? kGold : engine::Color::White();
        text->fontStyle = engine::FontStyle::Bold;
        rim(*text);
    }
    // A best score shows its star and says so; otherwise the line stays empty.
    if (UiText* text = line(kBest, 10, 36, kLineSize)) {
        text->SetText(bestScore ? kBestLine : "");
        text->color = kGold;
    }
    engine::UiImage* star =
        ui::ImageManager::CreateImage(kStar, "star_icon", -width / 2 + 46, kCentreY + 70, 56, 56, "CENTER");
    if (star) {
        star->color = kGold;
        star->raycastTarget = false;
        // The star is created either way and only switched off for an ordinary score.
        star->gameObject().SetActive(bestScore);
        star->gameObject().transform().SetAsLastSibling();
    }
    if (UiText* text = line(kSpeed, -36, 36, kLineSize)) {
        text->SetText(SpeedLine(speed, bestSpeed));
        text->color = engine::Color::White();
    }
    // Draws the row of zeros at once; the width was set just above, so this call does not lay the
    // card out again.
    Update({});
}

void Update(const Tally& tally) {
    Shown& s = shown();
    if (!s.showing) return;
    // A resized screen lays the card out again for its new width.
    if (s.width != cardWidth()) {
        // A copy is needed because Hide resets the record that s refers to. After Show, s holds
        // the new width and a zero tally, so the code below still applies the caller's amounts.
        const Shown was = s;
        Hide();
        Show(was.score, was.speed, was.bestScore, was.bestSpeed);
    }
    if (s.tally == tally) return;
    s.tally = tally;
    if (UiText* text = line(kTally, -92, 64, kTallySize)) {
        text->SetText(TallyLine(tally));
        text->color = engine::Color(0.85f, 0.9f, 1, 1);
        // One line within the card, or two on a narrow one.
        text->fontSize = kTallySize;
        // The single line has to be set before it can be measured; on a 270-unit card it breaks
        // when wider than 230.
        if (text->preferredWidth() > s.width - 40) text->SetText(TallyLine(tally, true));
    }
}

void Hide() {
    // Clearing the record first makes a later Update return at once until the next Show.
    shown() = Shown{};
    for (std::string_view key : {kScore, kBest, kSpeed, kTally})
        ui::TextManager::DestroyAndPool(ui::TextManager::GetText(key));
    for (std::string_view key : {kPanel, kStar})
        ui::ImageManager::DestroyAndPool(ui::ImageManager::GetImage(key));
}

bool Showing() {
    return shown().showing;
}

} // namespace economy::ResultsCard
