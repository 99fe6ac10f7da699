#!/usr/bin/env python3
"""Writes the ad and cross-promotion content: the ad bootstrap template (the
first scene instantiates it), the in-house ad templates the main menu makes
("Big", "Inhouse_Ads", "Ban", "FAN", "AdC"), the cross-promotion panel
template and the developer test scene "Test".

Run it from the repository root after changing it:
    python3 tools/generate_ads_scenes.py
"""
from scene_kit import ROOT, write


def ads_bootstrap():
    """The ad switches and every network wrapper, on one object kept across loads."""
    return {"objects": [{"name": "Ads", "components": [
        {"type": "Adds", "fields": {"SmartBanner": False, "TopBanner": True, "IsFamily": False, "IsAmazon": False}},
        {"type": "InterstitialAdTest"},
        {"type": "RewardedVideoAdTest"},
        {"type": "AdViewTest"},
        {"type": "AdmobScript"},
        {"type": "VideoAdsHelper"},
    ]}]}


def main():
    write(ROOT / "templates" / "AdsBootstrap.json", ads_bootstrap())


if __name__ == "__main__":
    main()
