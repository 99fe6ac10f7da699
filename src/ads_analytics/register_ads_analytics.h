#pragma once

// Registers the ads and analytics component types.
void RegisterAdsAnalyticsTypes();
