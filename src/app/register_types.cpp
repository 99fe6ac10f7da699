/*
 * One call fills the registry by running the platform's registration function first and then those
 * of the game's modules in turn. It keeps no state of its own: a new type belongs in its module's
 * function, a new module needs a call here.
 */
#include "app/register_types.h"

#include "ads_analytics/register_ads_analytics.h"
#include "app/demo/demo_components.h"
#include "characters/register_characters.h"
#include "cross_promotion/register_cross_promotion.h"
#include "front_end/register_front_end.h"
#include "interactions/register_interactions.h"
#include "level_runtime/register_level_runtime.h"
#include "platform/app/platform_types.h"
#include "progress/register_progress.h"
#include "scene_utils/register_scene_utils.h"

namespace app {

void RegisterGameTypes() {
    engine::RegisterPlatformTypes();
    demo::RegisterDemoTypes();
    Orv::RegisterLevelRuntimeTypes();
    RegisterAdsAnalyticsTypes();
    RegisterFrontEndTypes();
    RegisterInteractionTypes();
    RegisterProgressTypes();
    RegisterCharactersTypes();
    RegisterSceneUtilsTypes();
    RegisterCrossPromotionTypes();
}

}  // namespace app
