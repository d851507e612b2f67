/*
 * Builds the list of lines that TutorialFlow plays from first to last. A line is a type with or
 * without an argument, and the two helpers record which. The flow accepts a type just with the
 * form it expects, so the choice of helper is part of a line's meaning.
 */
#include "puzzle/TutorialScript.h"

namespace puzzle {
namespace {
// For types that stand alone, such as FADE_TEXT or WAIT.
TutorialLine line(std::string type) {
    return {std::move(type), "", false};
}
// The flag is set even if the argument is empty, as the flow tests the flag and not the text.
TutorialLine line(std::string type, std::string argument) {
    return {std::move(type), std::move(argument), true};
}
} // namespace

// The runs of spaces inside the texts are deliberate: typing them makes the text pause.
std::vector<TutorialLine> BuildTutorialScript() {
    // Order carries meaning here. An instruction is typed with TYPE_NO_WAIT just before its
    // WAIT_FOR_ line, since typing records the pair's state that the wait compares with. The
    // heights 11, 8 and 3 go down because one held pair can be led through all three lessons. The
    // closing FADE_IN_SCREEN is followed by the stage's Finish, which fades the screen back out.
    // Adding or removing a line means changing kScriptLength in the flow as well.
    return {
        line("FADE_TEXT"),
        line("TYPE", "Welcome."),
        line("FADE_TEXT"),
        line("TYPE", "Elemora     \nis a game about the five elements."),
        line("FADE_TEXT"),
        line("TYPE", "Void\n  \nAir..\n   \nFire...\n          \nWater....\n            \nEarth........"),
        line("FADE_TEXT"),
        line("SPAWN_BLOCK_PAIR", "START"),
        line("TYPE_NO_WAIT", "Elements will fall from the sky..."),
        line("WAIT_FOR_BLOCK_HEIGHT", "11"),
        line("TYPE", "Don't panic!"),
        line("FADE_TEXT"),
        line("SHOW_CONTROLS", "MOVE"),
        line("TYPE_NO_WAIT", "Move them."),
        line("WAIT_FOR_BLOCK_MOVE"),
        line("FADE_TEXT"),
        line("SHOW_CONTROLS", "ROTATE"),
        line("TYPE_NO_WAIT", "Spin them."),
        line("WAIT_FOR_BLOCK_ROTATE"),
        line("FADE_TEXT"),
        line("SHOW_CONTROLS", "SOFT_DROP"),
        line("TYPE_NO_WAIT", "Push them."),
        line("PULSE", "SOFT_DROP"),
        line("WAIT_FOR_BLOCK_HEIGHT", "8"),
        line("STOP_PULSE"),
        line("HIDE_CONTROLS", "SOFT_DROP"),
        line("FADE_TEXT"),
        line("SHOW_CONTROLS", "HARD_DROP"),
        line("PULSE", "HARD_DROP"),
        line("TYPE_NO_WAIT", "Drop them."),
        line("WAIT_FOR_BLOCK_HEIGHT", "3"),
        line("FADE_TEXT"),
        line("STOP_PULSE"),
        line("SHOW_CONTROLS", "SOFT_DROP"),
        line("MOVE_TEXT", "250"),
        line("TYPE_NO_WAIT", "Form 2x2 squares to clear them."),
        line("WAIT_FOR_BREAK_CLEAR_AT_HEIGHT", "6"),
        line("FADE_TEXT"),
        line("TYPE", "Nice!"),
        line("FADE_TEXT"),
        line("TYPE", "Elements have great value."),
        line("FADE_TEXT"),
        line("TYPE", "Air,\nFire,\nWater,\nand Earth\ngive way to\nlife."),
        line("CLEAR_ALL"),
        line("SPAWN_BLOCKS", "VOID"),
        line("FADE_TEXT"),
        line("PUSH_DIAMOND"),
        line("TYPE", "A Void block!"),
        line("FADE_TEXT"),
        line("TYPE", "Void absorbs all of the element it lands on."),
        line("UNPAUSE_WAIT_FOR_DIAMOND"),
        line("PAUSE"),
        line("FADE_TEXT"),
        line("TYPE", "Those elements are\nlost...\n     \nForever..."),
        line("FADE_TEXT"),
        line("TYPE_NO_WAIT", "Score\nand\nSpeed\nwill earn you wealth..."),
        line("SPAWN_COINS"),
        line("FADE_TEXT"),
        line("TYPE_NO_WAIT", "...but clarity will reveal true riches."),
        line("CLEAR_ALL"),
        line("SPAWN_GEM"),
        line("FADE_TEXT"),
        line("TYPE", "Good luck!"),
        line("FADE_TEXT"),
        line("FADE_IN_SCREEN"),
    };
}

} // namespace puzzle
