#pragma once

// Registers the trigger, relay and effect component types.
void RegisterSceneUtilsTypes();
