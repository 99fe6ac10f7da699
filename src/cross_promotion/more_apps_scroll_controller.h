#pragma once
// The cross-promotion page's list view: one item (icon, name, button) per app
// handed to it, made from an authored item template under the list.

#include "cross_promotion/more_apps_descriptor.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Object;
}

class MoreAppsScrollController : public engine::Component {
public:
    engine::Handle<engine::Object> itemTemplate;  // children "Icon" (Image) and "Name" (Text); a Button on it
    engine::Handle<engine::Object> list;          // where the items go

    void AddItem(const ItemContainer& item);
    void ClearList();
    int itemCount() const { return _itemCount; }

    static void Bind(engine::TypeBuilder<MoreAppsScrollController>& t);

private:
    int _itemCount = 0;
};

// The cached icon files of the page.
struct Utilswl {
    // The icon of item `index` from its cache file; none for a missing file,
    // none with an error line for a file that is not a picture.
    static std::shared_ptr<engine::Sprite> GetSprite(int index);
};
