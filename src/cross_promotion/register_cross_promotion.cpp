/*
 * Adds the page's components and the two analytics facades to the global registry. Each string is
 * the key its type is registered under and equals the class name, so renaming a class need not
 * change the key.
 */
#include "cross_promotion/register_cross_promotion.h"

#include "cross_promotion/doyu1.h"
#include "cross_promotion/item_loader.h"
#include "cross_promotion/more_apps_handler.h"
#include "cross_promotion/more_apps_scroll_controller.h"
#include "cross_promotion/store_analytics.h"
#include "platform/core/registry.h"

void RegisterCrossPromotionTypes() {
    engine::Registry& r = engine::Registry::Global();
    r.Add<MoreAppsHandler>("MoreAppsHandler");
    r.Add<MoreAppsScrollController>("MoreAppsScrollController");
    r.Add<ItemLoader>("ItemLoader");
    r.Add<DOYU1>("DOYU1");
    r.Add<GoogleAnalytics_Amazon>("GoogleAnalytics_Amazon");
    r.Add<GoogleAnalytics_Android>("GoogleAnalytics_Android");
}
