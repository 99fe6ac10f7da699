/*
 * Ties a panel ad to the enabling and disabling of its object. Both handlers read the family
 * setting again and take matching branches; a value other than 0 or 1 does nothing in either.
 */
#include "ads_analytics/native_ads_controller.h"

#include "ads_analytics/adds_calling.h"
#include "ads_analytics/admob_script.h"
#include "ads_analytics/in_house_objects.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using engine::PlayerPrefs;

void NativeAdsController::SetSlots(bool active) {
    // A nonzero banner setting uses the third slot alone, zero uses the first two.
    if (PlayerPrefs::GetInt(progress::kBanner) != 0) SetChildrenActive("2", {2}, active);
    else SetChildrenActive("2", {0, 1}, active);
}

void NativeAdsController::OnEnable() {
    const int family = PlayerPrefs::GetInt(progress::kIsFamily);
    if (family == 1) AddsCalling::Pannels_Banner();
    else if (family == 0) SetSlots(true);
}

void NativeAdsController::OnDisable() {
    const int family = PlayerPrefs::GetInt(progress::kIsFamily);
    if (family == 1) RemoveDefaultBanner();
    else if (family == 0) SetSlots(false);
}

void NativeAdsController::Bind(engine::TypeBuilder<NativeAdsController>&) {}
