/*
 * The menu hands its choices to the gameplay scene through stored preferences: SetMode stores the
 * mode, and PlayLevel reads it back to pick that mode's keys, then stores the level before it
 * loads the scene. Without a SetMode call, PlayLevel works with the mode stored last.
 */
#include "app/placeholders/menu_placeholder.h"

#include "platform/core/log.h"
#include "platform/core/scene_service.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

namespace placeholders {

using namespace engine;

void MenuPlaceholder::LoadScene(const std::string& name) { SceneManager::LoadScene(name); }

void MenuPlaceholder::SetMode(int mode) { PlayerPrefs::SetInt(progress::kMode, mode); }

void MenuPlaceholder::PlayLevel(int level) {
    const int mode = PlayerPrefs::GetInt(progress::kMode);
    // Levels count from 0 and the stored number is the highest one open: with 3 stored, level 3
    // plays and level 4 is refused, logged as "Level 5".
    if (level > PlayerPrefs::GetInt(progress::UnlockedLevelsKey(mode))) {
        Debug::Log("Level " + std::to_string(level + 1) + " is locked");
        return;
    }
    PlayerPrefs::SetInt(progress::ActivityKey(mode), level);
    SceneManager::LoadScene("Gameplay");
}

void MenuPlaceholder::Bind(TypeBuilder<MenuPlaceholder>& t) {
    t.op<const std::string&>("LoadScene", &MenuPlaceholder::LoadScene)
        .op<int>("SetMode", &MenuPlaceholder::SetMode)
        .op<int>("PlayLevel", &MenuPlaceholder::PlayLevel);
}

void RegisterPlaceholderTypes() { Registry::Global().Add<MenuPlaceholder>("Placeholder::Menu"); }

}  // namespace placeholders
