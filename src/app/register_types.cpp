#include "app/register_types.h"

#include "ads_analytics/register_ads_analytics.h"
#include "app/demo/demo_components.h"
#include "front_end/register_front_end.h"
#include "interactions/register_interactions.h"
#include "level_runtime/register_level_runtime.h"
#include "platform/app/platform_types.h"

namespace app {

void RegisterGameTypes() {
    engine::RegisterPlatformTypes();
    demo::RegisterDemoTypes();
    Orv::RegisterLevelRuntimeTypes();
    RegisterAdsAnalyticsTypes();
    RegisterFrontEndTypes();
    RegisterInteractionTypes();
}

}  // namespace app
