/*
 * Makes list entries by instantiating the template under the list object, and removes them again.
 * _itemCount carries the stacking position from one AddItem to the next, and ClearList sets it
 * back to 0. Utilswl turns the icon file that the page's handler cached for an index into a
 * sprite.
 */
#include "cross_promotion/more_apps_scroll_controller.h"

#include <filesystem>

#include "cross_promotion/more_apps_handler.h"
#include "platform/core/engine.h"
#include "platform/core/instantiate.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/bitmap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

using namespace engine;

// Both handles must be set, as they are used unchecked. Each item moves down by its own height
// plus 10 for every item before it: with a height of 100, the third one sits 2 * 110 = 220 below
// the template's place.
void MoreAppsScrollController::AddItem(const ItemContainer& item) {
    Object& made = Instantiate(*itemTemplate, &list->transform());
    made.transform().SetLocalScale(Vector3(1, 1, 1));
    // Items stack downwards from where the template sits.
    if (auto* rect = made.GetComponent<RectTransform>()) rect->anchoredPosition.y -= _itemCount * (rect->sizeDelta.y + 10);
    // The template can stay inactive and unseen, since the copy is switched on here.
    made.SetActive(true);
    if (auto* button = made.GetComponent<Button>()) button->onClick.AddListener(item.btnAction);
    if (Transform* icon = made.transform().Find("Icon")) {
        if (auto* image = icon->gameObject().GetComponent<Image>()) image->sprite = item.sprite;
        icon->gameObject().SetActive(item.sprite != nullptr);
    }
    if (Transform* name = made.transform().Find("Name"))
        if (auto* text = name->gameObject().GetComponent<Text>()) text->text = item.appName;
    ++_itemCount;
}

void MoreAppsScrollController::ClearList() {
    _itemCount = 0;
    Transform& content = list->transform();
    // Everything under the list goes, so a template kept there would be lost too. Counting upwards
    // needs the children to stay in place until the loop ends; removal at once would shift them
    // and skip every second one.
    for (std::size_t i = 0; i < content.childCount(); ++i) Engine::Current().world().Destroy(content.GetChild(i).gameObject());
}

void MoreAppsScrollController::Bind(TypeBuilder<MoreAppsScrollController>& t) {
    t.field("itemTemplate", &MoreAppsScrollController::itemTemplate).field("list", &MoreAppsScrollController::list);
}

std::shared_ptr<Sprite> Utilswl::GetSprite(int index) {
    const std::filesystem::path file = MoreAppsHandler::IconCachePath(index);
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return nullptr;
    std::string error;
    auto bitmap = ReadBitmap(file, error);
    if (!bitmap) {
        Debug::LogError("MoreAppsPage: " + error);
        return nullptr;
    }
    auto sprite = std::make_shared<BitmapSprite>();
    // The size has to be read before the next line moves the bitmap away.
    sprite->size = Vector2(static_cast<float>(bitmap->width), static_cast<float>(bitmap->height));
    sprite->bitmap = std::move(*bitmap);
    return sprite;
}
