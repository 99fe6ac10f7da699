#pragma once
// The further video-ad network; without a ready placement the in-house
// full-screen ad ("Big(Clone)") is shown instead.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class VideoAdsHelper : public engine::Component {
public:
    bool testMode = false;  // the network's test ads (development builds only)

    static engine::Handle<VideoAdsHelper>& instance();
    void ShowAd(const std::string& placement = "");

    static void Bind(engine::TypeBuilder<VideoAdsHelper>& t);

protected:
    void Start() override;
};
