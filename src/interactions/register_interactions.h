#pragma once

// Registers the repair-interaction components with the registry.
void RegisterInteractionTypes();
