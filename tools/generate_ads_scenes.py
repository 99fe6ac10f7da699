#!/usr/bin/env python3
"""Writes the ad and cross-promotion content: the ad bootstrap template (the
first scene instantiates it), the in-house ad templates the main menu makes
("Big", "Inhouse_Ads", "Ban", "FAN", "AdC"), the cross-promotion panel
template and the developer test scene "Test".

Run it from the repository root after changing it:
    python3 tools/generate_ads_scenes.py
"""
import math

from scene_kit import (ACCENT, DARK, LIGHT, MUTED, RAISED, REFERENCE, ROOT, TAP, button, button_image, full_screen,
                       image, panel_image, png_bytes, rect, ref, show, text, widget, write)

# Drawn above the menus' own canvases (sorting order 0), below the loading panel's fade.
IN_HOUSE_ORDER = 20


def in_house_canvas(name, children, order=IN_HOUSE_ORDER, components=()):
    return {"name": name, "components": [
        {"type": "Canvas", "fields": {"sortingOrder": order, "referenceResolution": REFERENCE}}, *components],
        "children": children}


def ads_bootstrap():
    """The ad switches and every network wrapper, on one object kept across loads."""
    return {"objects": [{"name": "Ads", "components": [
        {"type": "Adds", "fields": {"SmartBanner": False, "TopBanner": True, "IsFamily": False, "IsAmazon": False}},
        {"type": "InterstitialAdTest"},
        {"type": "RewardedVideoAdTest"},
        {"type": "AdViewTest"},
        {"type": "AdmobScript"},
        {"type": "VideoAdsHelper"},
        {"type": "BundleIdList"},
    ], "children": [
        # The cross-promotion page reports to the facade of the running store edition.
        {"name": "Store Analytics", "components": [{"type": "GoogleAnalytics_Android"},
                                                   {"type": "GoogleAnalytics_Amazon"}]},
    ]}]}


def big():
    """The in-house full-screen ad; its part three children down comes up when no network has an ad."""
    ad = widget("Ad", full_screen(), image("#101620f4"), obj_id="ad", active=False, children=[
        widget("Badge", rect((0.5, 0.5), (0, 190), (200, 40)), button_image(ACCENT, False), children=[
            widget("Caption", full_screen(), text("In-house ad", 22, DARK))]),
        widget("Title", rect((0.5, 0.5), (0, 110), (1000, 90)), text("Gearmonger Workshop", 72, ACCENT)),
        widget("Pitch", rect((0.5, 0.5), (0, 20), (1000, 50)),
               text("Build your own repair bench: coming soon from Brightvale", 30, LIGHT)),
        button("Close", "Close", [show("ad", False)], (0, -120), (260, TAP), caption_size=30),
    ])
    return {"objects": [in_house_canvas("Big", [
        widget("Frame", full_screen(), children=[widget("Panel", full_screen(), children=[ad])])], order=40)]}


def in_house_panel():
    """Three in-house ad slots beside the main menu, under the object named "2"."""
    pitches = [("Gearmonger Workshop", "Build a bench"), ("Brightvale Puzzles", "Wire the circuit"),
               ("Brightvale Garage", "Tune an engine")]
    slots = [widget(f"Slot {i + 1}", rect((0, 0.5), (130, 150 - i * 130), (220, 110)), panel_image(RAISED),
                    active=False,
                    children=[widget("Title", rect((0.5, 0.5), (0, 18), (210, 36)), text(title, 22, ACCENT)),
                              widget("Line", rect((0.5, 0.5), (0, -20), (210, 30)), text(line, 20, LIGHT))])
             for i, (title, line) in enumerate(pitches)]
    return {"objects": [in_house_canvas("Inhouse_Ads", [widget("2", full_screen(), children=slots)], order=2)]}


def in_house_banner():
    """The in-house banner at the foot of the screen; renewed every minute by its DOYU."""
    graphic = widget("Banner", rect((0.5, 0), (0, 24), (440, 44)), button_image(ACCENT), children=[
        widget("Caption", full_screen(), text("Brightvale games: repair, build, tinker", 22, DARK))])
    return {"objects": [in_house_canvas("Ban", [graphic], order=IN_HOUSE_ORDER, components=[{"type": "DOYU"}])]}


# The page's own apps, shown until a descriptor has been downloaded once: name, store id, icon.
STATIC_APPS = [("Brightvale Garage", "com.brightvale.garage", "sprites/brightvale_garage.png")]


def gear_icon(size=96):
    """A PNG of an orange gear on a dark tile (RGBA, written without any imaging library)."""
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            teeth = 0.5 + 0.5 * math.cos(8 * math.atan2(dy, dx))
            outer = size * (0.34 + 0.08 * (teeth > 0.5))
            gear = size * 0.13 < r <= outer
            row.append((240, 160, 48, 255) if gear else (43, 52, 68, 255))
        rows.append(row)
    return png_bytes(size, size, rows)


def more_apps_panel():
    """The cross-promotion panel beside the main menu: one app, its icon and title; a click opens its store page."""
    item = widget("Item", rect((0.5, 1), (0, -120), (200, 170)), button_image(RAISED), {"type": "Button"},
                  obj_id="item",
                  active=False, children=[
                      widget("Icon", rect((0.5, 1), (0, -60), (TAP, TAP)), image("#ffffff")),
                      widget("Name", rect((0.5, 0), (0, 26), (196, 40)), text("", 22, LIGHT)),
                  ])
    return {"objects": [widget(
        "More Apps", rect((1, 0.5), (-140, 40), (240, 230)), panel_image(),
        {"type": "MoreAppsHandler", "fields": {"logOn": True, "configFileUrl": ""}},
        {"type": "MoreAppsScrollController", "fields": {"itemTemplate": ref("item"), "list": ref("list")}},
        {"type": "ItemLoader", "fields": {"names": [n for n, _, _ in STATIC_APPS], "ids": [i for _, i, _ in STATIC_APPS],
                                          "icons": [{"asset": icon} for _, _, icon in STATIC_APPS]}},
        {"type": "DOYU1"},
        children=[
            widget("Title", rect((0.5, 1), (0, -24), (236, 36)), text("Also by Brightvale", 20, MUTED)),
            widget("List", full_screen(), obj_id="list"),
            item,
        ])]}


def banner_host(name):
    """Where a network's banner lives; the window draws the banner itself."""
    return {"objects": [{"name": name}]}


def dev_canvas(title, note, children=()):
    return in_house_canvas("Canvas", [
        widget("Background", full_screen(), image(DARK)),
        widget("Title", rect((0, 1), (330, -60), (620, 60)), text(title, 40, ACCENT)),
        widget("Note", rect((0, 1), (330, -130), (620, 80)), text(note, 22, MUTED)),
        *children], order=0)


def test_scene():
    """The developer test scene (in the build list, reached only with --scene Test): the ad test panels."""
    return {"objects": [
        {"template": "AdsBootstrap"},
        {"name": "Analytics", "components": [{"type": "GoogleAnalytics"}]},
        {"name": "Ad Tests", "components": [{"type": "admobdemo", "fields": {
            "ShowGameAds": ref("gameAds"), "ShowIndieAds": ref("indieAds")}}]},
        {"name": "Game Ads", "id": "gameAds", "components": [{"type": "ShowGameAds"}]},
        {"name": "Indie Ads", "id": "indieAds", "active": False, "components": [{"type": "ShowIndieAds"}]},
        dev_canvas("Ad tests", "Each button fires one ad path. How the stand-in networks answer: "
                               "services.json or --ad (docs/ads.md)."),
    ]}


def native_ad_scene():
    """What the test panels' Load_FB_Native_Scene opens: a panel that carries a panel ad."""
    slots = [widget(f"Slot {i + 1}", rect((0.5, 0.5), ((i - 1) * 260, -40), (240, 140)), panel_image(RAISED),
                    active=False,
                    children=[widget("Caption", full_screen(), text(f"Panel ad slot {i + 1}", 24, LIGHT))])
             for i in range(3)]
    return {"objects": [
        {"name": "Analytics", "components": [{"type": "GoogleAnalytics"}]},
        dev_canvas("Native ad scene", "The panel below shows its ad while it is on.", [
            widget("2", full_screen(), children=slots),
            widget("Panel", rect((0.5, 0), (0, 120), (500, 60)), {"type": "NativeAdsController"},
                   children=[widget("Caption", full_screen(), text("A panel with a panel ad", 24, MUTED))]),
        ]),
    ]}


def main():
    write(ROOT / "templates" / "AdsBootstrap.json", ads_bootstrap())
    write(ROOT / "templates" / "Big.json", big())
    write(ROOT / "templates" / "Inhouse_Ads.json", in_house_panel())
    write(ROOT / "templates" / "Ban.json", in_house_banner())
    write(ROOT / "templates" / "MoreAppsPanel.json", more_apps_panel())
    write(ROOT / "scenes" / "Test.json", test_scene())
    write(ROOT / "scenes" / "NativeAdScene.json", native_ad_scene())
    for _, _, icon in STATIC_APPS:
        (ROOT / icon).write_bytes(gear_icon())
    for host in ("FAN", "AdC"):
        write(ROOT / "templates" / f"{host}.json", banner_host(host))


if __name__ == "__main__":
    main()
