#pragma once
#include "engine/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::canvas {

// Widgets point at parts of their own hierarchy (a slider's handle, a field's text). When a
// widget is copied with its object, those links must point into the copy, whose children do
// not exist yet while its components are cloned. CopiedLinks remembers each link as a path
// below the widget's object and finds the copy's part on first use.
class CopiedLinks {
public:
    // While copying: remember where `link` (of the original widget on `original`) points.
    template <class T> void Carry(const GameObject& original, Weak<T>& link) {
        T* target = link.Get();
        if (!target) return;
        std::string path;
        if (!pathBelow(original, target->gameObject(), path)) return; // outside: keep as is
        links_.push_back({path, [&link](GameObject& found) { link = found.GetComponent<T>(); }});
        link.Reset();
    }
    // On first use of the copy: resolve the remembered paths below its object.
    void Resolve(GameObject& root) {
        if (links_.empty()) return;
        // Parts not there yet (the copy's children come after its components) are tried again.
        std::erase_if(links_, [&root](Link& l) {
            GameObject* found = findBelow(root, l.path);
            if (found) l.assign(*found);
            return found != nullptr;
        });
    }
    CopiedLinks() = default;
    // A copy's links belong to the copy's own members: never copied themselves.
    CopiedLinks(const CopiedLinks&) {}
    CopiedLinks& operator=(const CopiedLinks&) { return *this; }

private:
    struct Link {
        std::string path;
        std::function<void(GameObject&)> assign;
    };
    static bool pathBelow(const GameObject& root, const GameObject& target, std::string& path);
    static GameObject* findBelow(GameObject& root, const std::string& path);
    std::vector<Link> links_;
};

} // namespace engine::canvas
