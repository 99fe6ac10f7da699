#pragma once

// Registers the game-data and progress component types.
void RegisterProgressTypes();
