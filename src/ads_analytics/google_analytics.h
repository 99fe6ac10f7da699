#pragma once
// The analytics facade: one instance per run, kept across scene loads.
// Reports are fire-and-forget.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class GoogleAnalytics : public engine::Component {
public:
    // The live instance (empty when none was made yet).
    static engine::Handle<GoogleAnalytics>& instance();

    void LogScreen(const std::string& title);
    void LogEvent(const std::string& titleCat, const std::string& titleAction);

    static void Bind(engine::TypeBuilder<GoogleAnalytics>& t);

protected:
    void Awake() override;
};
