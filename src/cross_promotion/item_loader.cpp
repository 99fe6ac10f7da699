/*
 * Joins three parallel lists by index, with ids setting the length: three ids and two names give a
 * third app without a name, and surplus icons or names are ignored.
 */
#include "cross_promotion/item_loader.h"

#include "platform/ui/widgets.h"

std::vector<AndroidApp> ItemLoader::AndroidApps() const {
    std::vector<AndroidApp> apps;
    for (std::size_t i = 0; i < ids.size(); ++i)
        apps.push_back({i < icons.size() ? icons[i] : nullptr, i < names.size() ? names[i] : "", ids[i]});
    return apps;
}

void ItemLoader::Bind(engine::TypeBuilder<ItemLoader>& t) {
    t.field("icons", &ItemLoader::icons).field("names", &ItemLoader::names).field("ids", &ItemLoader::ids);
}
