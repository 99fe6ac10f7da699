#pragma once

// Registers the non-player character component types.
void RegisterCharactersTypes();
