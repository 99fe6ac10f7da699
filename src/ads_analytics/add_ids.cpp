/*
 * Overwrites the default ad identifiers with the values configured for the build. Each incoming
 * name is looked up in a fixed table that points at the static strings of AddIds, and the text is
 * written in place, so later readers see it at once.
 */
#include "ads_analytics/add_ids.h"

#include "platform/core/log.h"

void AddIds::ApplySettings(const std::map<std::string, std::string>& values, engine::Log& log) {
    // Only names in this table can be set: "Bundle" or "KeyPass", for example, ends in the
    // warning. A field missing from `values` keeps its default, while an empty value does replace
    // it.
    static const std::map<std::string, std::string*> fields = {
        {"AdmobBannerId", &AdmobBannerId}, {"AdmobInterstitialId", &AdmobInterstitialId},
        {"AdmobNativeBannerId", &AdmobNativeBannerId}, {"FBBanner", &FBBanner}, {"FBInit", &FBInit},
        {"FBRv", &FBRv}, {"VideoAdId", &VideoAdId}, {"propertyID", &propertyID}, {"Appkey", &Appkey},
        {"MoreGamesURL", &MoreGamesURL}, {"AppName", &AppName}, {"Package", &Package}, {"Version", &Version},
        {"AdmobBannerId_Amazon", &AdmobBannerId_Amazon}, {"AdmobInterstitialId_Amazon", &AdmobInterstitialId_Amazon},
        {"AppID", &AppID}, {"InterstitialZoneID", &InterstitialZoneID}, {"AmazonPropertyID", &AmazonPropertyID},
        {"AAppName", &AAppName}, {"APackage", &APackage}, {"AVersion", &AVersion},
        {"AppLovinSdkKey", &AppLovinSdkKey}};
    for (const auto& [name, value] : values) {
        const auto it = fields.find(name);
        if (it == fields.end()) log.Warning("services.json: adIds." + name + " is not an ad identifier; ignored");
        else *it->second = value;
    }
}
