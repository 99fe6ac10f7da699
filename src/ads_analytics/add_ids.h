#pragma once
// Every ad unit, placement, zone and tracking identifier of the build, and its
// build and signing settings. The values here are placeholders in the forms
// the networks expect; a build's real values come from the "adIds" object of
// services.json (ApplySettings), never from the code.

#include <map>
#include <string>

namespace engine {
class Log;
}

class AddIds {
public:
    static inline std::string AdmobBannerId = "ca-app-pub-0000000000000000/0000000000";
    static inline std::string AdmobInterstitialId = "ca-app-pub-0000000000000000/0000000000";
    static inline std::string AdmobNativeBannerId;
    static inline std::string FBBanner = "000000000000000_000000000000000";
    static inline std::string FBInit = "000000000000000_000000000000000";
    static inline std::string FBRv = "000000000000000_000000000000000";
    static inline std::string VideoAdId = "0000000";
    static inline std::string propertyID = "UA-000000000-00";
    static inline std::string Appkey = "00000000";
    static inline std::string MoreGamesURL = "https://play.google.com/store/apps/developer?id=Brightvale";
    static inline std::string AppName = "Gearmonger";
    static inline std::string Package = "com.brightvale.gearmonger";
    static inline std::string Version = "1.0.0";
    static inline int Bundle = 1;
    static inline std::string KeyPass;  // signing settings: build configuration only
    static inline std::string KeyPath;
    static inline std::string AdmobBannerId_Amazon;
    static inline std::string AdmobInterstitialId_Amazon;
    static inline std::string AppID = "app000000000000000000";
    static inline std::string InterstitialZoneID = "vz000000000000000000";
    static inline std::string AmazonPropertyID;
    static inline std::string AAppName = "Gearmonger";
    static inline std::string APackage = "com.brightvale.gearmonger";
    static inline std::string AVersion = "1.0.0";
    static inline int ABundle = 1;
    static inline std::string AKeyPass;
    static inline std::string AKeyPath;
    // The AppLovin SDK key (86 letters, digits, "-" and "_").
    static inline std::string AppLovinSdkKey = std::string(86, '0');

    static constexpr const char* ChartbostApp = "000000000000000000000000";
    static constexpr const char* ChartboostSig = "0000000000000000000000000000000000000000";

    // Sets the text fields named in `values`; an unknown name is reported on `log`.
    static void ApplySettings(const std::map<std::string, std::string>& values, engine::Log& log);
};
