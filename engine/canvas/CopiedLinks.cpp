/*
 * Writes the way from one object down to another as a text of child indices, and follows such a
 * text down from a given root.
 */
#include "engine/canvas/CopiedLinks.h"

namespace engine::canvas {

bool CopiedLinks::pathBelow(const GameObject& root, const GameObject& target, std::string& path) {
    // Child indices from the root down, so that equal names cannot mislead.
    std::vector<int> indices;
    for (const GameObject* o = &target; o != &root; o = &o->transform().parent()->gameObject()) {
        // Running out of parents before meeting root means the target lies outside it; path is
        // then left untouched.
        if (!o->transform().parent()) return false;
        indices.push_back(o->transform().GetSiblingIndex());
    }
    path.clear();
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        path += std::to_string(*it) + "/";
    return true;
}

GameObject* CopiedLinks::findBelow(GameObject& root, const std::string& path) {
    Transform* at = &root.transform();
    size_t start = 0;
    while (start < path.size()) {
        // "2/0/" takes child 2, then its child 0; an empty path is the root itself. Each index
        // needs its closing slash.
        size_t slash = path.find('/', start);
        int index = std::stoi(path.substr(start, slash - start));
        if (index < 0 || index >= at->childCount()) return nullptr;
        at = at->GetChild(index);
        start = slash + 1;
    }
    return &at->gameObject();
}

} // namespace engine::canvas
