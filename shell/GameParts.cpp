/*
 * Gathers the parts and menu routes that static registrations add, then picks and runs a stage's
 * parts in the order of the caller's name list.
 */
#include "shell/GameParts.h"

namespace shell {
namespace {
// Function-local, so registrations in any file's static initialisation find them built.
std::vector<Part>& parts() {
    static std::vector<Part> all;
    return all;
}
std::vector<MenuRoute>& routes() {
    static std::vector<MenuRoute> all;
    return all;
}
} // namespace

GameParts::Registration::Registration(std::initializer_list<Part> newParts,
                                      std::initializer_list<MenuRoute> newRoutes) {
    // Order across source files is unspecified during static initialisation, so nothing may rely
    // on positions in this list.
    parts().insert(parts().end(), newParts);
    routes().insert(routes().end(), newRoutes);
}

std::vector<Part> GameParts::InOrder(Stage stage, std::span<const std::string_view> names) {
    std::vector<Part> ordered;
    // Names drive the outer loop: with A registered before B, the list {B, A} still gives B, then
    // A.
    for (std::string_view name : names)
        for (const Part& part : parts())
            if (part.stage == stage && part.name == name) ordered.push_back(part);
    return ordered;
}

void GameParts::Run(Stage stage, std::span<const std::string_view> names, engine::GameObject* root) {
    for (const Part& part : InOrder(stage, names))
        part.run(root);
}

std::span<const Part> GameParts::All() {
    // The span views the live list, so a later Registration can invalidate it.
    return parts();
}

std::span<const MenuRoute> GameParts::Routes() {
    return routes();
}

} // namespace shell
