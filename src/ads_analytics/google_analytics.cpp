#include "ads_analytics/google_analytics.h"

#include "platform/ads/request_log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

engine::Handle<GoogleAnalytics>& GoogleAnalytics::instance() {
    static engine::Handle<GoogleAnalytics> slot;
    return slot;
}

void GoogleAnalytics::Awake() {
    engine::World& world = engine::Engine::Current().world();
    if (instance() && instance().get() != this) {
        world.DestroyImmediate(gameObject());
        return;
    }
    world.DontDestroyOnLoad(gameObject());
    instance() = this;
}

// Until the analytics request exists, each report is recorded by the stand-in.
void GoogleAnalytics::LogScreen(const std::string& title) {
    engine::RequestLog::Current().Record({"analytics", "LogScreen", title});
}

void GoogleAnalytics::LogEvent(const std::string& titleCat, const std::string& titleAction) {
    engine::RequestLog::Current().Record({"analytics", "LogEvent", titleCat + " / " + titleAction});
}

void GoogleAnalytics::Bind(engine::TypeBuilder<GoogleAnalytics>& t) {
    t.op<const std::string&>("LogScreen", &GoogleAnalytics::LogScreen);
}
