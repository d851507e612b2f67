/*
 * Creates canvas pictures under string names and recycles hidden ones through a KeyedPool of weak
 * handles. CreateImage takes the registered picture, the oldest pooled one or a new one, and sets
 * placement and look only on the last two. DestroyAndPool unregisters, renames and hides a picture
 * before queueing it. Lookups go by name, so a picture's scene object must keep its key as its
 * name while in use.
 */
#include "ui/ImageManager.h"

#include "engine/Resources.h"
#include "engine/UiFactory.h"
#include "ui/KeyedPool.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <string>

namespace ui {
namespace {
KeyedPool<engine::Weak<engine::UiImage>>& images() {
    static KeyedPool<engine::Weak<engine::UiImage>> pool;
    return pool;
}
} // namespace

void ImageManager::Initialize() {
    images() = {};
}

engine::UiImage* ImageManager::CreateImage(std::string_view name, std::string_view imagePath, float posX,
                                           float posY, float width, float height,
                                           std::string_view pivotLocation) {
    engine::GameObject* canvasObject = TextManager::GetCanvasObject();
    // Without a canvas nothing is registered, so a later call with the same name can still create
    // the picture.
    if (!canvasObject) return nullptr;
    auto acquired = images().Acquire(
        name,
        [&] {
            engine::UiImage* image =
                engine::UiFactory::CreateImage(std::string(name), canvasObject->transform());
            image->raycastTarget = false;
            return engine::Weak<engine::UiImage>(image);
        },
        [&](engine::Weak<engine::UiImage>& pooled) {
            engine::UiImage* image = pooled.Get();
            // A picture destroyed while it waited is dropped, and Acquire goes on to the next.
            if (!image) return false;
            if (image->transform().parent() != &canvasObject->transform())
                image->transform().SetParent(&canvasObject->transform(), false);
            image->gameObject().SetActive(true);
            return true;
        });
    engine::UiImage* image = acquired.widget.Get();
    // Asking again for a name in use does not change its sprite, position or size.
    if (!acquired.fresh) return image;
    if (image->gameObject().name() != name) image->gameObject().SetName(name);
    ApplyPlacement(*image->rect(),
                   PlaceByAnchor(pivotLocation, {posX, posY}, {width, height}, TextManager::gutterOffset()));
    image->sprite = engine::Resources::LoadSprite(SpritePath(imagePath));
    // A revived picture may still carry its last user's type, aspect setting and tint, so each is
    // set again.
    image->type = engine::ImageType::Simple;
    image->preserveAspect = false;
    image->color = Rgba::White();
    return image;
}

std::nullptr_t ImageManager::DestroyAndPool(engine::UiImage* image) {
    if (!image) return nullptr;
    engine::GameObject& object = image->gameObject();
    // Guards against a second call, which would queue the same picture twice and later hand it out
    // under two names.
    if (!object.activeSelf() && object.name() == "PooledImage") return nullptr;
    // Compares the handle as well as the name, so another picture registered under this name keeps
    // its entry.
    if (auto* entry = images().Find(object.name()); entry && *entry == image)
        images().Unregister(object.name());
    // Renamed only after the lookup above, which needs the old name.
    object.SetName("PooledImage");
    object.SetActive(false);
    images().Pool(image);
    return nullptr;
}

engine::UiImage* ImageManager::GetImage(std::string_view name) {
    auto* entry = images().Find(name);
    return entry ? entry->Get() : nullptr;
}

std::size_t ImageManager::ImageCount() {
    return images().RegisteredCount();
}
std::size_t ImageManager::PooledImageCount() {
    return images().PooledCount();
}

} // namespace ui
