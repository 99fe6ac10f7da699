#pragma once
// Store addresses of an app: the Amazon app-store link in the Amazon edition
// ("AmazonAds" 1), the Google Play details page otherwise. The package
// identifier is escaped, whatever a descriptor put in it.

#include <string>

std::string StoreLink(const std::string& packageId);
