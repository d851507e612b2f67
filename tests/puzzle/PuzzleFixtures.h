#pragma once
#include "rules/GameSession.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace puzzle::testing {

// Values handed out in order, then repeated from the start.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values = {0.1f, 0.4f, 0.6f, 0.9f})
        : values_(std::move(values)) {}
    float Value() override { return values_[next_++ % values_.size()]; }

private:
    std::vector<float> values_;
    std::size_t next_ = 0;
};

struct Award {
    int amount;
    AwardType type;
    Vec2 position;
    friend bool operator==(const Award&, const Award&) = default;
};

struct Combo {
    int count;
    bool isClear;
    friend bool operator==(const Combo&, const Combo&) = default;
};

// Everything a session reports, for the tests to read back.
class RecordingEvents : public GameEvents {
public:
    void PointsAwarded(int amount, AwardType type, Vec2 position) override {
        awards.push_back({amount, type, position});
    }
    void SpeedRaised(int speed) override { speedsRaised.push_back(speed); }
    void CoinEarned(CoinReason reason) override { coins.push_back(reason); }
    void GemEarned() override { ++gems; }
    void AllClear() override { ++allClears; }
    void BlockSound(std::string_view key) override { sounds.emplace_back(key); }
    void ReservedBlockSound(std::string_view key) override { sounds.emplace_back(key); }
    void ElementTrails(Element type, Vec2, Vec2, bool, int count, bool) override {
        trails.emplace_back(type, count);
    }
    void BlocksDestroyed() override { ++blocksDestroyed; }
    void ComboLogged(int count, bool isClear) override { combos.push_back({count, isClear}); }
    void ChainStep(int multiplier) override { chainSteps.push_back(multiplier); }
    void SquareCleared(Element type, Vec2 corner) override { squares.push_back({type, corner}); }
    void GameOver(const FinishedGame& game) override { gameOverScores.push_back(game.score); }

    int TrailsOf(Element type) const {
        int n = 0;
        for (auto& [t, count] : trails)
            n += t == type ? count : 0;
        return n;
    }

    std::vector<Award> awards;
    std::vector<int> speedsRaised;
    std::vector<CoinReason> coins;
    int gems = 0;
    int allClears = 0;
    std::vector<std::string> sounds;
    std::vector<std::pair<Element, int>> trails;
    int blocksDestroyed = 0;
    std::vector<Combo> combos;
    std::vector<int> chainSteps;
    std::vector<std::pair<Element, Vec2>> squares;
    std::vector<int> gameOverScores;
};

// A session in a running game with no pair yet, ready for a well picture.
struct SessionFixture {
    ScriptedRandom random;
    RecordingEvents events;
    GameSession session{random, events};

    SessionFixture();
    // Rows from the top down, one letter a cell (E A W F V, '.' empty; spaces are ignored). Each
    // column must be packed from the bottom.
    void Place(const std::vector<std::string_view>& rows);
    void Place(std::initializer_list<std::string_view> rows) { Place(std::vector<std::string_view>(rows)); }
    // The well's grid as a picture, rows 0..top from the top down, without the empty rows above.
    std::vector<std::string> Picture() const;
    // Steps empty frames until the drop's clearing has ended (the next pair was asked for or the
    // game ended), at most `frames`.
    int RunClearing(int frames = 2000);
    void Step(const ControlInput& input = {}, float dt = 1.0f / 60.0f) { session.Step(dt, input); }
    // Lands one block of `type` on top of `column` as if it had fallen there.
    BlockId Land(Element type, int column);
};

} // namespace puzzle::testing
