/*
 * Hands the interaction types to the global registry, each under a text name, after the platform's
 * world-text types. The name is passed separately from the type, so renaming a class leaves its
 * registered name alone until the string is edited too.
 */
#include "interactions/register_interactions.h"

#include "interactions/drag_objects.h"
#include "interactions/follow_target1.h"
#include "interactions/follow_targets.h"
#include "interactions/help_text.h"
#include "interactions/path_manager.h"
#include "interactions/injection_drag.h"
#include "interactions/mouse_events.h"
#include "interactions/move.h"
#include "interactions/pointer_events.h"
#include "interactions/progress_slider.h"
#include "interactions/rotator.h"
#include "interactions/swipe.h"
#include "interactions/task_manager.h"
#include "interactions/tutorial.h"
#include "platform/core/registry.h"
#include "platform/text/world_text.h"

void RegisterInteractionTypes() {
    // The electric tool's display; the platform's own registration does not know it yet.
    engine::RegisterWorldTextTypes();
    engine::Registry& r = engine::Registry::Global();
    // Not a component but the element type of Slider_::specificTasks, with its own Bind for the
    // fields of one stage.
    r.Add<SpecificTask>("SpecificTask");
    r.Add<Slider_>("Slider_");
    r.Add<TaskManager_>("TaskManager_");
    r.Add<Swip>("Swip");
    r.Add<IPointers>("IPointers");
    r.Add<HelpText_>("HelpText_");
    // PathTarget, PathFollow and Curve are declared in path_markers.h, which arrives here through
    // path_manager.h; dropping that include there would break these three lines.
    r.Add<PathTarget>("PathTarget");
    r.Add<PathFollow>("PathFollow");
    r.Add<Curve>("Curve");
    r.Add<PathManager>("PathManager");
    r.Add<Drag_3d_Objects>("Drag_3d_Objects");
    r.Add<Drag_Object>("Drag_Object");
    r.Add<InjectionDrag>("InjectionDrag");
    r.Add<Tutorial_>("Tutorial_");
    r.Add<MouseEvents_>("MouseEvents_");
    r.Add<FollowTargets>("FollowTargets");
    r.Add<Follow_Target1>("Follow_Target1");
    r.Add<Move>("Move");
    r.Add<Rotator>("Rotator");
    r.Add<Axis_rotator>("Axis_rotator");
}
