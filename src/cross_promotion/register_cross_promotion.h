#pragma once

// Registers the cross-promotion component types.
void RegisterCrossPromotionTypes();
