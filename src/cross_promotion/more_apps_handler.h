#pragma once
// The cross-promotion page: downloads the descriptor of the makers' other
// apps, caches it and their icons under fixed names in the data folder, and
// shows one app that is neither installed nor shown yet in this run. A click
// opens its store page and shows the next candidate. Nothing downloaded picks
// a file name: the cache files are "Brightvale_MoreApps.json" and
// "MoreAppIcon_<index>.png".

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cross_promotion/more_apps_descriptor.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class AudioSource;
}

class MoreAppsHandler : public engine::Component {
public:
    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_IOS = "-iOS";
    static constexpr const char* KEY_ANDROID = "-Android";
    static constexpr const char* kDescriptorFile = "Brightvale_MoreApps.json";

    engine::Handle<engine::AudioSource> btnclick;  // declared click sound; nothing plays it
    std::string link;        // the store link the last click opened
    bool timeCheck = false;  // the click raised the time scale and lowers it again
    bool logOn = false;
    std::string configFileUrl;  // empty: "moreAppsUrl" of services.json
    bool isAlreadyUpdated = false;

    static engine::Handle<MoreAppsHandler>& instance();
    static bool& _updatesChecked();
    static std::filesystem::path DescriptorCachePath();
    static std::filesystem::path IconCachePath(int index);

    void checkForUpdates();
    void loadConfig();
    void loadStaticItems();
    std::optional<MoreAppsDescriptor> parseResponse(const std::string& json);
    engine::Routine updateMoreAppsPage(std::string responseJson);
    engine::Routine updateUI(bool forceReplace);
    // Downloads item `index`'s icon into its cache file; `runner.result` then
    // says whether it worked.
    engine::Routine downloadImage(int index);
    struct RoutineRunner {
        bool result = false;
    } runner;
    std::function<void()> getBtnAction(const std::string& id);
    bool isAppInstalled(const std::string& bundleID);

    const std::optional<MoreAppsDescriptor>& currentDescriptor() const { return _currentDesc; }

    static void Bind(engine::TypeBuilder<MoreAppsHandler>& t);

protected:
    void Awake() override { instance() = this; }
    void Start() override;

private:
    engine::Routine Download(std::string url);
    int SkipPass(int i, const std::vector<std::string>* skipped, const char* line);
    void ReportScreen(const std::string& title);

    std::optional<MoreAppsDescriptor> _currentDesc;
};
