/*
 * Creates the in-house ad objects when the menu starts and hands over to the network banner when
 * it is disabled. Stored settings choose the steps, and objects are found by name, which lets the
 * static methods run without a menu instance.
 */
#include "ads_analytics/main_menu_ih.h"

#include "ads_analytics/add_ids.h"
#include "ads_analytics/adds_calling.h"
#include "ads_analytics/admob_script.h"
#include "ads_analytics/in_house_objects.h"
#include "platform/core/instantiate.h"
#include "platform/core/log.h"
#include "platform/core/scene_builder.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

void InstantiateInHouse(const char* templateName) {
    try {
        // Only a load error is caught, so one bad template does not stop Start from making the
        // others.
        InstantiateTemplate(templateName);
    } catch (const SceneLoadError& e) {
        for (const auto& line : e.errors()) Debug::LogError(line);
    }
}

void MainMenuIH::Start() {
    if (PlayerPrefs::GetInt(progress::kIsFamily) == 0) {
        InstantiateInHouse("Big");
        InstantiateInHouse("Inhouse_Ads");
        SetChildrenActive("2", {0, 1, 2}, true);
    }
    InstantiateInHouse("Ban");
    InstantiateInHouse(PlayerPrefs::GetInt(progress::kAmazonAds) == 1 ? "AdC" : "FAN");
}

void MainMenuIH::OnDisable() {
    banners();
    banners2();
}

void MainMenuIH::banners() {
    const int style = PlayerPrefs::GetInt(progress::kBanner);
    // With other styles the in-house banner stays visible and no network banner is requested.
    if (style != 1 && style != 2) return;
    SetFirstChildActive("Ban(Clone)", false);
    if (PlayerPrefs::GetInt(progress::kAmazonAds) != 0) {
        if (style == 1) ShowDefaultBanner(AddIds::AdmobBannerId_Amazon, BannerPosition::Top, 0, 50);
        else ShowDefaultBanner(AddIds::AdmobBannerId_Amazon, BannerPosition::Top, 400, 70);
    } else {
        AddsCalling::Top_Banner();
    }
}

void MainMenuIH::banners2() {
    PlayerPrefs::SetInt(progress::kPop, 1);
    // Switches off the same three slots that Start switched on, under the same condition.
    if (PlayerPrefs::GetInt(progress::kIsFamily) == 0) SetChildrenActive("2", {0, 1, 2}, false);
}

void MainMenuIH::Bind(TypeBuilder<MainMenuIH>&) {}
