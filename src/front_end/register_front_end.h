#pragma once

// Registers the splash, menu and selection component types.
void RegisterFrontEndTypes();
