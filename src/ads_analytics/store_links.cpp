/*
 * Builds a store link from the edition flag, read at each call; values other than 1 give the web
 * address.
 */
#include "ads_analytics/store_links.h"

#include "platform/net/browser.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

std::string StoreLink(const std::string& packageId) {
    if (engine::PlayerPrefs::GetInt(progress::kAmazonAds) == 1)
        return engine::UrlWithQuery("amzn://apps/android", {{"p", packageId}});
    return engine::UrlWithQuery("https://play.google.com/store/apps/details", {{"id", packageId}});
}
