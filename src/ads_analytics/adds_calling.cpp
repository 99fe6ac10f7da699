#include "ads_analytics/adds_calling.h"

#include "platform/ads/request_log.h"

namespace {
// Until the ad networks exist, each request is recorded by the stand-in.
void Request(const char* name) { engine::RequestLog::Current().Record({"ads", name, ""}); }
}  // namespace

void AddsCalling::Show_Ads() { Request("Show_Ads"); }
void AddsCalling::Show_Rewarded_Ads() { Request("Show_Rewarded_Ads"); }
void AddsCalling::Show_Rating() { Request("Show_Rating"); }
void AddsCalling::More_Games() { Request("More_Games"); }
void AddsCalling::Amazon_Show_Ads() { Request("Amazon_Show_Ads"); }
void AddsCalling::Top_Banner() { Request("Top_Banner"); }
void AddsCalling::Pannels_Banner() { Request("Pannels_Banner"); }
void AddsCalling::Remove_Banner() { Request("Remove_Banner"); }
void AddsCalling::Admob_Banner_Failed() { Request("Admob_Banner_Failed"); }
void AddsCalling::Open_PrivacyPolicy() { Request("Open_PrivacyPolicy"); }
