#pragma once
// The static ad facade screens and the level runtime call. Every request is
// fire-and-forget: the caller goes on at once and never learns the outcome.

class AddsCalling {
public:
    static void Show_Ads();            // an interstitial
    static void Show_Rewarded_Ads();   // a rewarded video
    static void Show_Rating();         // the app's own store page
    static void More_Games();          // the makers' store page
    static void Amazon_Show_Ads();
    static void Top_Banner();
    static void Pannels_Banner();
    static void Remove_Banner();
    static void Admob_Banner_Failed();
    static void Open_PrivacyPolicy();
};
