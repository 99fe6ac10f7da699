#pragma once
// The developer test scene's ad panels, drawn in the immediate-mode pass:
// `admobdemo` switches between the two panels (only in the scene "Test"),
// `ShowGameAds` fires the facade's requests, `ShowIndieAds` each network by hand.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Object;
}

// Draws `OnGUI` in the pass while the component is live.
class ImmediatePanel : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnGUI() = 0;
};

class admobdemo : public ImmediatePanel {
public:
    engine::Handle<engine::Object> ShowGameAds;
    engine::Handle<engine::Object> ShowIndieAds;
    static void Bind(engine::TypeBuilder<admobdemo>& t);

protected:
    void OnGUI() override;
};

class ShowGameAds : public ImmediatePanel {
public:
    static void Bind(engine::TypeBuilder<ShowGameAds>&) {}

protected:
    void OnGUI() override;
};

class ShowIndieAds : public ImmediatePanel {
public:
    void Load();  // an ironSource interstitial
    static void Bind(engine::TypeBuilder<ShowIndieAds>& t);

protected:
    void OnGUI() override;
};

// Loads "NativeAdScene" and reports the scene that was showing.
void LoadNativeAdScene();
