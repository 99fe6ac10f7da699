#pragma once
// The rate-us prompt on a menu object: two seconds after it starts, once the
// secondary ads are on ("POP" 1), the rate-us dialog; and, once per run, a
// message when the device has no internet connection.

#include "platform/core/component.h"
#include "platform/core/registry.h"

class PopupView : public engine::Component {
public:
    // True until the no-internet message has been shown in this run.
    static bool& internet();

    void ShowRNow();
    void OnRatePopUp();

    static void Bind(engine::TypeBuilder<PopupView>& t);

protected:
    void OnEnable() override { subscribed_ = true; }
    void OnDisable() override { subscribed_ = false; }
    void Start() override;
    void Update() override;

private:
    bool subscribed_ = false;  // answers reach this prompt only while it is enabled
};
