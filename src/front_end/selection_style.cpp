/*
 * Turns the stored style index into the scene name that the menu's Play loads, and shows its
 * label. Next and Previous step from Current; Choose wraps the index, stores it and shows it, so
 * the choice lives in the store and not in a member.
 */
#include "front_end/selection_style.h"

#include "front_end/main_menu_manager.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

using namespace engine;

int SelectionStyle::Current() const {
    const int stored = PlayerPrefs::GetInt(progress::kSelectionStyle);
    // An empty list also gives 0, so Show tests for that before indexing.
    return stored >= 0 && static_cast<std::size_t>(stored) < scenes.size() ? stored : 0;
}

void SelectionStyle::Start() { Show(Current()); }

void SelectionStyle::Choose(int style) {
    if (scenes.empty()) return;
    const int count = static_cast<int>(scenes.size());
    // In C++ the remainder keeps its sign: with 3 styles, -1 becomes (-1 + 3) % 3 = 2.
    style = ((style % count) + count) % count;  // the arrows go round
    PlayerPrefs::SetInt(progress::kSelectionStyle, style);
    Show(style);
}

void SelectionStyle::Next() { Choose(Current() + 1); }
void SelectionStyle::Previous() { Choose(Current() - 1); }

void SelectionStyle::Show(int style) {
    if (scenes.empty()) return;
    const auto k = static_cast<std::size_t>(style);
    if (menu) menu->sceneName = scenes[k];
    if (label) label->text = k < names.size() ? names[k] : scenes[k];
}

void SelectionStyle::Bind(TypeBuilder<SelectionStyle>& t) {
    t.field("menu", &SelectionStyle::menu)
        .field("scenes", &SelectionStyle::scenes)
        .field("names", &SelectionStyle::names)
        .field("label", &SelectionStyle::label)
        .op<int>("Choose", &SelectionStyle::Choose)
        .op("Next", &SelectionStyle::Next)
        .op("Previous", &SelectionStyle::Previous);
}
