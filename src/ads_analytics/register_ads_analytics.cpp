#include "ads_analytics/register_ads_analytics.h"

#include "ads_analytics/google_analytics.h"
#include "platform/core/registry.h"

void RegisterAdsAnalyticsTypes() { engine::Registry::Global().Add<GoogleAnalytics>("GoogleAnalytics"); }
