/*
 * Adds the splash, menu, selection and loading-bar components to the engine's global registry,
 * each under a text name.
 */
#include "front_end/register_front_end.h"

#include "front_end/chosen_level.h"
#include "front_end/level_selection_list.h"
#include "front_end/level_selection_manager.h"
#include "front_end/level_selection_merge.h"
#include "front_end/loading_display.h"
#include "front_end/main_menu_manager.h"
#include "front_end/progress_display.h"
#include "front_end/scroll_snap_rect.h"
#include "front_end/selection_style.h"
#include "front_end/smooth_loading_bar.h"
#include "front_end/snap_scrolling.h"
#include "front_end/splash.h"
#include "platform/core/registry.h"

// A new component type for these screens needs its header included above and a line here.
void RegisterFrontEndTypes() {
    engine::Registry& r = engine::Registry::Global();
    // The name is a separate string, so renaming a class leaves its registered name as it was
    // until the string is changed too.
    r.Add<Splash>("Splash");
    r.Add<FillImageLoading>("FillImageLoading");
    r.Add<load>("load");
    r.Add<MainMenu_Manager>("MainMenu_Manager");
    r.Add<LevelSelectionMerge_>("LevelSelectionMerge_");
    r.Add<LevelSelection_>("LevelSelection_");
    r.Add<LevelSelection_Lap>("LevelSelection_Lap");
    r.Add<LevelSelectionManager>("LevelSelectionManager");
    r.Add<SnapScrolling>("SnapScrolling");
    r.Add<ScrollSnapRect>("ScrollSnapRect");
    r.Add<ChosenLevel>("ChosenLevel");
    r.Add<SelectionStyle>("SelectionStyle");
    r.Add<ProgressDisplay>("ProgressDisplay");
    r.Add<SmoothLoadingBar>("SmoothLoadingBar");
}
