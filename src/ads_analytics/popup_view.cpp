/*
 * Runs two separate prompts: a rating dialog started by a delayed call, and a connection message
 * polled in Update. Dialog answers arrive through callbacks and are only logged.
 */
#include "ads_analytics/popup_view.h"

#include "ads_analytics/add_ids.h"
#include "ads_analytics/google_analytics.h"
#include "ads_analytics/store_links.h"
#include "platform/ads/native_dialogs.h"
#include "platform/ads/service_settings.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

bool& PopupView::internet() {
    static bool notShownYet = true;
    return notShownYet;
}

void PopupView::Start() { Invoke("ShowRNow", 2); }

void PopupView::ShowRNow() {
    // The flag is read when the delay ends, not in Start, so a change within those two seconds
    // counts. If it is not 1 then, no new delay is started here.
    if (PlayerPrefs::GetInt(progress::kPop) == 1) OnRatePopUp();
}

void PopupView::OnRatePopUp() {
    // The callback holds a handle rather than a raw this, since the answer may come after the
    // prompt is gone or disabled; it is then dropped.
    Handle<PopupView> self(this);
    NativeDialogs::Current().ShowRateUs(
        "Like this game?", "Please take a moment to rate it. Thanks for your support!", "Rate Now", "Later", "",
        StoreLink(AddIds::Package), [self](DialogAnswer answer) {
            const PopupView* view = self.get();
            if (!view || !view->subscribed_) return;
            if (answer == DialogAnswer::Rated) Debug::Log("Rate Button pressed");
            else if (answer == DialogAnswer::Declined) Debug::Log("Declined Button pressed");
            else Debug::Log("Remind Button pressed");
        });
    if (auto analytics = GoogleAnalytics::instance()) analytics->LogScreen("RUR");
}

void PopupView::Update() {
    if (ServiceSettings::Current().values().internet || !internet()) return;
    NativeDialogs::Current().ShowMessage("No Internet!", "Please connect to internet and try again.",
                                         [](DialogAnswer) { Debug::Log("Ok button Clicked"); });
    // Cleared so that the next frame's Update returns early instead of opening the message again.
    internet() = false;
}

void PopupView::Bind(TypeBuilder<PopupView>& t) {
    t.op("ShowRNow", &PopupView::ShowRNow).op("OnRatePopUp", &PopupView::OnRatePopUp);
}
