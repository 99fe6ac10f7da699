#pragma once
// The analytics facade: one instance per run, kept across scene loads. Each
// report is one measurement-protocol GET to the endpoint of services.json
// ("analyticsEndpoint" + "/collect"), fire-and-forget; with no endpoint (the
// default) reports are only recorded. The per-store copies of the
// cross-promotion page use the same requests with their own tracking ids.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class GoogleAnalytics : public engine::Component {
public:
    std::string propertyID;
    std::string bundleID;
    std::string appName;
    std::string appVersion;

    // The live instance (empty when none was made yet).
    static engine::Handle<GoogleAnalytics>& instance();

    void LogScreen(const std::string& title);
    void LogEvent(const std::string& titleCat, const std::string& titleAction);

    // The query of a report, in the order the service expects; `hit` is
    // {"cd", title} for a screen view, {"ec", cat}, {"ea", action} for an event.
    using Query = std::vector<std::pair<std::string, std::string>>;
    Query ReportQuery(const char* type, const Query& hit) const;

    static void Bind(engine::TypeBuilder<GoogleAnalytics>& t);

protected:
    void Awake() override;
    void Start() override;
    // The tracking id this facade reports under (the per-store copies pick their own).
    virtual std::string TrackingId() const;
    virtual engine::Handle<GoogleAnalytics>& Slot() const { return instance(); }

private:
    void Send(const char* name, const std::string& detail, const Query& query);

    std::string screenRes;
    std::string clientID;
};

// A random identifier made on first use and kept in the data folder: this
// install's client id (no hardware identifier is read).
std::string InstallClientId();
