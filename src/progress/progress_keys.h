#pragma once
// The keys of the key-value store that carry modes, levels, settings and the
// ad configuration. Every reader goes to the store each time; nothing caches.

#include <string>

namespace progress {

// Modes: 0 PC, 1 laptop, 2 mobile phone. Levels 0..4 per mode.
inline constexpr int kModeCount = 3;
inline constexpr int kLevelsPerMode = 5;

// Progress.
inline constexpr const char* kMode = "Mode";
inline constexpr const char* kActivityStem = "Activity";              // + mode: chosen level of that mode
inline constexpr const char* kUnlockedLevelsStem = "UnlockedLevels";  // + mode: highest unlocked level
inline constexpr const char* kActivity = "Activity";                  // single-list screens' level
inline constexpr const char* kUnlockedLevels = "UnlockedLevels";      // single-list screens' unlock
inline constexpr const char* kUnlockedLevelsPages = "Unlocked_Levels";
inline constexpr const char* kEnvironmentIndex = "EnironmentIndex";   // spelled so in stored data
inline constexpr const char* kCoins = "Coins";                        // every level's reward, summed

// Menu settings.
inline constexpr const char* kLogin = "login";
inline constexpr const char* kName = "name";  // the one string key
inline constexpr const char* kLanguage = "Language";
// Our own: which level-selection screen the main menu's Play opens (0, absent: the mode and level selection).
inline constexpr const char* kSelectionStyle = "SelectionStyle";

// Ad configuration.
inline constexpr const char* kAmazonAds = "AmazonAds";
inline constexpr const char* kIsFamily = "IsFamily";
inline constexpr const char* kShowAds = "Show_Ads";
inline constexpr const char* kPop = "POP";
inline constexpr const char* kBanner = "banner";
inline constexpr const char* kPak = "PAK";

// A per-mode key: the stem followed by the decimal mode number ("Activity0", "UnlockedLevels2").
inline std::string PerModeKey(const char* stem, int mode) { return stem + std::to_string(mode); }
inline std::string ActivityKey(int mode) { return PerModeKey(kActivityStem, mode); }
inline std::string UnlockedLevelsKey(int mode) { return PerModeKey(kUnlockedLevelsStem, mode); }
// "Mode" + i, written by one selection screen for its debug log.
inline std::string ModeEchoKey(int mode) { return PerModeKey(kMode, mode); }

}  // namespace progress
