/*
 * Prepares a running session without a pair and translates between wells and letter pictures.
 * Place reads a picture and stacks its blocks through Land, which uses the session's own pool and
 * well, so heights and grid stay in step; Picture turns the grid back into letters. RunClearing
 * then steps the session until a drop has been dealt with.
 */
#include "PuzzleFixtures.h"
#include "engine/Log.h"
#include "rules/Diagnostics.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace puzzle::testing {

namespace {
Element fromLetter(char letter) {
    switch (letter) {
    case 'E':
        return Element::Earth;
    case 'A':
        return Element::Air;
    case 'W':
        return Element::Water;
    case 'F':
        return Element::Fire;
    case 'V':
        return Element::Void;
    case '.':
        return Element::None;
    }
    // An unknown letter throws, so a typing slip in a picture cannot pass as an empty cell.
    throw std::invalid_argument(std::string("unknown well letter ") + letter);
}

char toLetter(Element e) {
    switch (e) {
    case Element::Earth:
        return 'E';
    case Element::Air:
        return 'A';
    case Element::Water:
        return 'W';
    case Element::Fire:
        return 'F';
    case Element::Void:
        return 'V';
    case Element::None:
        break;
    }
    return '.';
}
} // namespace

SessionFixture::SessionFixture() {
    // Sends the rules' warnings to the engine log, where a test can catch them with a log
    // listener.
    rules::SetLogSink(&engine::Log);
    session.StartNewGame();
    // Skip the start delay without spawning a pair: the tests place their own blocks.
    session.Pairs().isStarting = false;
    // Drops whatever the start reported, so tests count only their own events.
    events = {};
}

void SessionFixture::Place(const std::vector<std::string_view>& rows) {
    std::vector<std::string> cells;
    for (std::string_view row : rows) {
        std::string line;
        for (char c : row)
            if (c != ' ') line += c;
        if (line.size() != kTowerWidth)
            throw std::invalid_argument("a well row has six cells: " + std::string(row));
        cells.push_back(line);
    }
    for (int column = 0; column < kTowerWidth; ++column) {
        bool gap = false;
        // Goes from the bottom row up, because Land always puts a block on top of its column. A
        // block found above an empty cell would sink, so it is refused.
        for (auto row = cells.rbegin(); row != cells.rend(); ++row) {
            Element e = fromLetter((*row)[static_cast<std::size_t>(column)]);
            if (e == Element::None) {
                gap = true;
                continue;
            }
            if (gap) throw std::invalid_argument("a well column must be packed from the bottom");
            Land(e, column);
        }
    }
    // Clears any void touch noted while placing, so it does not carry over into the test's first
    // clearing.
    session.Well().ConsumeVoidTouch();
}

BlockId SessionFixture::Land(Element type, int column) {
    // The returned id may already be back in the pool if the column was full.
    BlockId id = session.Pool().Take();
    WellBlock& block = session.Pool()[id];
    block.type = type;
    block.column = column;
    session.Well().AddBlockToColumn(id);
    return id;
}

std::vector<std::string> SessionFixture::Picture() const {
    std::vector<std::string> rows;
    // An empty well has height 0 and gives an empty list.
    int top = session.Well().MaxHeight();
    for (int row = top - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < kTowerWidth; ++column)
            line += toLetter(session.Well().TypeAt(column, row));
        rows.push_back(line);
    }
    return rows;
}

int SessionFixture::RunClearing(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        // Tested before stepping, so the result is the number of steps made, and 0 if a pair is
        // already in play.
        if (session.Pairs().isActive || session.IsGameOver()) return frame;
        Step();
    }
    ADD_FAILURE() << "the clearing did not end within " << frames << " frames";
    return frames;
}

} // namespace puzzle::testing
