#pragma once
// The ad bootstrap on an object of the first scene: writes the ad switches
// into the store and starts the ad networks. Its object survives scene loads.

#include "platform/core/component.h"
#include "platform/core/registry.h"

class Adds : public engine::Component {
public:
    bool SmartBanner = false;  // banners in the smart (full-width) size
    bool TopBanner = false;    // banners in the standard size at the top
    bool IsFamily = false;     // child-directed ads
    bool IsAmazon = false;     // the Amazon app-store edition

    static void Bind(engine::TypeBuilder<Adds>& t);

protected:
    void Awake() override;
    void Start() override;
};
