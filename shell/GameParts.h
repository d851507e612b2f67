#pragma once
#include "engine/Scene.h"
#include "shell/MenuRouter.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

// The start-up sequence's stages, in the order the root object runs them.
enum class Stage {
    ToolkitHooks, // what the widget toolkit calls in the game, set before anything is attached
    CoreManager,  // attached before the server address is chosen
    Manager,      // attached after the element colours are set
    Initialize,   // one-time initialisation, after every manager is attached
    Screen,       // attached to the router's object when the router initialises
    LoggedOut,    // after a log-out wiped the local store
};

// One named step of the start-up sequence; the shell's order lists say when it runs. The root
// object is there for the stages that attach to it (null in the others).
struct Part {
    Stage stage;
    std::string_view name;
    void (*run)(engine::GameObject* root);
};

// How a subsystem joins the game without the shell knowing it: one static Registration in the
// subsystem's parts file names its managers, its screens and the screens' menu keys. The shell
// runs the parts in the order its lists give (shell/StartupOrder.cpp, shell/MenuManager.cpp).
class GameParts {
public:
    struct Registration {
        Registration(std::initializer_list<Part> parts, std::initializer_list<MenuRoute> routes = {});
    };

    // The registered parts of a stage, in the order of names; a name nothing registered is left
    // out.
    static std::vector<Part> InOrder(Stage stage, std::span<const std::string_view> names);
    static void Run(Stage stage, std::span<const std::string_view> names, engine::GameObject* root = nullptr);
    static std::span<const Part> All();
    static std::span<const MenuRoute> Routes();
};

// The usual part: a manager or screen attached to the root object.
template <class Component> void Attach(engine::GameObject* root) {
    root->AddComponent<Component>();
}

} // namespace shell
