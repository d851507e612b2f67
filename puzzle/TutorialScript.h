#pragma once
#include <string>
#include <vector>

namespace puzzle {

// One line of the tutorial: its type and, for some types, one argument.
struct TutorialLine {
    std::string type;
    std::string argument;
    bool hasArgument = false;
};

// The tutorial's fixed script of 65 lines, in order.
std::vector<TutorialLine> BuildTutorialScript();

} // namespace puzzle
