#pragma once
// On a panel that carries a panel ad: shows the ad with the panel and takes
// it away with it (the AdMob panel banner in family mode, else the in-house slots).

#include "platform/core/component.h"
#include "platform/core/registry.h"

class NativeAdsController : public engine::Component {
public:
    static void Bind(engine::TypeBuilder<NativeAdsController>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void SetSlots(bool active);
};
