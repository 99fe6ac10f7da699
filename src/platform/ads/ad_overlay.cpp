/*
 * Mirrors the state of the ad networks and the native dialogs into widgets once per Input phase.
 * Sync looks the two services up, makes sure a root canvas exists, then lets one function each
 * handle banners, covering ad and front dialog; all of them parent their widgets to that root, so
 * it must come first. Each function compares what it built last time with what the service reports
 * now, destroys what no longer matches and builds what is lacking. Presses travel the other way:
 * the buttons call Close or Answer on the service, and a later Sync picks up the changed state.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <memory>

#include "platform/ads/native_dialogs.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {

const Color kShade{0.06f, 0.08f, 0.12f, 0.96f};
const Color kPanel{0.17f, 0.2f, 0.27f, 1};
const Color kAccent{0.94f, 0.63f, 0.19f, 1};
const Color kLight{0.96f, 0.95f, 0.92f, 1};
const Color kMuted{0.54f, 0.58f, 0.64f, 1};

// Layout of one widget relative to its parent. Anchors and pivot are fractions with 0, 0 at the
// bottom left. The callers fill it by position in braces, so the order of the members must stay.
struct Place {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{0, 0}, size{100, 100};
};

Object& Widget(const std::string& name, Transform& parent, const Place& place) {
    Object& o = Object::Create(name, parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return o;
}

// Anchors in opposite corners with a zero size delta make the widget cover its whole parent.
Place Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

void Paint(Object& o, Color color) { o.AddComponent<Image>().color = color; }

Text& Label(const std::string& name, Transform& parent, const Place& place, const std::string& value, int size,
            Color color) {
    Object& o = Widget(name, parent, place);
    auto& text = o.AddComponent<Text>();
    text.text = value;
    text.fontSize = size;
    text.color = color;
    // The caption lies over the button or panel it belongs to; as no raycast target it lets
    // presses through to that widget.
    text.raycastTarget = false;
    return text;
}

Object& PressButton(const std::string& name, Transform& parent, const Place& place, const std::string& caption,
                    std::function<void()> pressed) {
    Object& o = Widget(name, parent, place);
    Paint(o, kAccent);
    o.AddComponent<Button>().onClick.AddListener(std::move(pressed));
    Label("Label", o.transform(), Fill(), caption, 28, Color{0.11f, 0.14f, 0.19f, 1});
    return o;
}

// Anchor and pivot share the same edge or corner, so the banner sits flush inside the screen: 320
// x 50 at Top is centred and hangs 50 down from the upper edge. A width of 0 at Top or Bottom
// spreads the anchors from 0 to 1 horizontally instead, and the size adds only the height.
Place BannerPlace(const ShownBanner& b) {
    const bool smart = b.width <= 0;
    const Vector2 size{smart ? 0 : b.width, b.height};
    switch (b.position) {
        case BannerPosition::Top:
            return smart ? Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, size} : Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, size};
        case BannerPosition::Bottom:
            return smart ? Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, size} : Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, size};
        case BannerPosition::TopLeft: return {{0, 1}, {0, 1}, {0, 1}, {0, 0}, size};
        case BannerPosition::TopRight: return {{1, 1}, {1, 1}, {1, 1}, {0, 0}, size};
        case BannerPosition::BottomLeft: return {{0, 0}, {0, 0}, {0, 0}, {0, 0}, size};
        case BannerPosition::BottomRight: return {{1, 0}, {1, 0}, {1, 0}, {0, 0}, size};
        case BannerPosition::MiddleLeft: return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, size};
    }
    return {};
}

// Compares what the drawn widget depends on. The unit is left out because it appears neither in
// the caption nor in the placement, so a change of unit alone rebuilds nothing.
bool SameBanner(const ShownBanner& a, const ShownBanner& b) {
    return a.network == b.network && a.position == b.position && a.width == b.width && a.height == b.height;
}

// A network without an entry is shown under its own key.
std::string NetworkName(const std::string& network) {
    static const std::map<std::string, std::string> kNames = {{"admob", "AdMob"}, {"facebook", "Audience Network"},
                                                              {"ironsource", "ironSource"}, {"applovin", "AppLovin"},
                                                              {"video", "Video network"}};
    const auto it = kNames.find(network);
    return it == kNames.end() ? network : it->second;
}

std::string FormatName(AdFormat format) {
    return format == AdFormat::Rewarded ? "rewarded video" : format == AdFormat::Banner ? "banner" : "interstitial";
}

}  // namespace

// Returning the existing overlay keeps the constructor, and with it the phase hook, from running
// twice for one engine.
AdOverlay& AdOverlay::Install(Engine& engine) {
    if (auto* overlay = engine.FindService<AdOverlay>()) return *overlay;
    return engine.AddService(std::make_unique<AdOverlay>(engine));
}

AdOverlay::AdOverlay(Engine& engine) : engine_(engine) {
    engine_.AddPhaseHook(FramePhase::Input, [this] { Sync(); });
}

// Returns false while there is no active scene to hold the root; Sync then does nothing and tries
// again in the next frame.
bool AdOverlay::EnsureRoot() {
    if (root_) return true;
    World& world = engine_.world();
    Scene* scene = world.activeScene();
    if (!scene) return false;
    Object& root = world.AddRoot(*scene, std::make_unique<Object>("Ad Overlay"));
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.referenceResolution = {1280, 720};
    world.DontDestroyOnLoad(root);
    root_ = &root;
    // The widgets were children of the former root, so what is remembered about them is dropped
    // and the sync functions build them anew. -1 and 0 stand for nothing built; dialog serials
    // start at 1.
    covering_ = nullptr;
    dialog_ = nullptr;
    banners_.clear();
    coveringShownAt_ = -1;
    dialogSerial_ = 0;
    return true;
}

void AdOverlay::Sync() {
    AdNetworks* networks = engine_.FindService<AdNetworks>();
    NativeDialogs* dialogs = engine_.FindService<NativeDialogs>();
    // Widgets still standing count too: when the last ad or dialog has ended, the services report
    // nothing, yet one more pass is needed to destroy what was drawn. Until something first has to
    // show, no root is created.
    const bool anything = (networks && (networks->covering() || !networks->banners().empty())) ||
                          (dialogs && dialogs->showing()) || !banners_.empty() || covering_ || dialog_;
    if (!anything || !EnsureRoot()) return;
    SyncBanners();
    SyncCovering();
    SyncDialog();
}

void AdOverlay::SyncBanners() {
    const AdNetworks* networks = engine_.FindService<AdNetworks>();
    static const std::map<std::string, ShownBanner> kNone;
    // Without the service the empty map stands in, so the first loop removes every banner.
    const auto& shown = networks ? networks->banners() : kNone;
    // Removal runs before building: a slot that moved from Top to Bottom is erased here, is then
    // missing from banners_ and gets its new widget in the loop below, within the same Sync.
    for (auto it = banners_.begin(); it != banners_.end();) {
        const auto now = shown.find(it->first);
        if (now != shown.end() && SameBanner(now->second, it->second.banner) && it->second.widget) {
            ++it;
            continue;
        }
        if (Object* widget = it->second.widget.get()) engine_.world().Destroy(*widget);
        it = banners_.erase(it);
    }
    for (const auto& [slot, banner] : shown) {
        if (banners_.count(slot)) continue;
        Object& widget = Widget("Banner " + slot, root_->transform(), BannerPlace(banner));
        Paint(widget, kPanel);
        Label("Caption", widget.transform(), Fill(), "Test ad: " + NetworkName(banner.network) + " banner", banner.height >= 100 ? 26 : 20,
              kAccent);
        // The copy of the banner is what the next Sync compares against.
        banners_[slot] = {banner, &widget};
    }
}

void AdOverlay::SyncCovering() {
    AdNetworks* networks = engine_.FindService<AdNetworks>();
    const CoveringAd* ad = networks && networks->covering() ? &*networks->covering() : nullptr;
    // The time of showing identifies an ad. If one shown at 12.5 gives way to one shown at 20, the
    // times differ, so the old panel goes and a new one is built below, even when no Sync ran
    // between the two.
    if (!ad || ad->shownAt != coveringShownAt_) {
        if (Object* old = covering_.get()) engine_.world().Destroy(*old);
        covering_ = nullptr;
        coveringShownAt_ = -1;
    }
    if (!ad) return;
    if (!covering_) {
        Object& panel = Widget("Covering Ad", root_->transform(), Fill());
        Paint(panel, kShade);  // takes every press while the ad covers the game
        Label("Badge", panel.transform(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {600, 40}}, "Test ad", 24, kMuted);
        coveringTitle_ = &Label("Title", panel.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {1100, 90}},
                                NetworkName(ad->network) + " " + FormatName(ad->format), 64, kAccent);
        countdown_ = &Label("Countdown", panel.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 50}},
                            "", 32, kLight);
        close_ = &PressButton("Close", panel.transform(), {{1, 1}, {1, 1}, {1, 1}, {-30, -30}, {180, 64}}, "Close",
                              [this] {
                                  // The service is looked up at the time of the press, so the
                                  // widget holds no pointer to it.
                                  if (auto* n = engine_.FindService<AdNetworks>()) n->Close();
                              });
        covering_ = &panel;
        coveringShownAt_ = ad->shownAt;
    }
    // Runs on every pass, not just after building, because the button and the countdown change
    // while the same panel stays. networks can't be null here, since ad came from it.
    close_->SetActive(networks->CanClose());
    if (ad->format == AdFormat::Rewarded) {
        const float left = networks->VideoSecondsLeft();
        // Rounding up keeps the count from reaching 0 early: 4.2 seconds left reads 5 s, 0.3 reads
        // 1 s, and the text changes only when nothing is left.
        countdown_->text = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                    : "Reward granted";
    } else {
        countdown_->text = networks->CanClose() ? "" : "The close button comes in a moment";
    }
}

void AdOverlay::SyncDialog() {
    NativeDialogs* dialogs = engine_.FindService<NativeDialogs>();
    const NativeDialog* dialog = dialogs ? dialogs->showing() : nullptr;
    // Once the front dialog is answered, the next in the queue brings another serial, so the old
    // widgets are destroyed here and the new ones built below in the same pass.
    if (!dialog || dialog->serial != dialogSerial_) {
        if (Object* old = dialog_.get()) engine_.world().Destroy(*old);
        dialog_ = nullptr;
        dialogSerial_ = 0;
    }
    if (!dialog || dialog_) return;
    Object& blocker = Widget("Dialog", root_->transform(), Fill());
    Paint(blocker, Color{0, 0, 0, 0.55f});  // modal: presses outside the panel go nowhere
    Object& panel = Widget("Panel", blocker.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 330}});
    Paint(panel, kPanel);
    Label("Title", panel.transform(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {720, 56}}, dialog->title, 40, kAccent);
    Label("Message", panel.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {720, 90}}, dialog->message, 26,
          kLight);
    const float count = static_cast<float>(dialog->buttons.size());
    for (std::size_t i = 0; i < dialog->buttons.size(); ++i) {
        // Centres the row with 230 between button centres: three buttons get -230, 0 and 230, two
        // get -115 and 115, a single one 0. At a width of 210 this leaves gaps of 20.
        const float x = (static_cast<float>(i) - (count - 1) / 2) * 230;
        PressButton(dialog->buttons[i].first, panel.transform(), {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 60}, {210, 64}},
                    dialog->buttons[i].first, [this, i] {
                        if (auto* d = engine_.FindService<NativeDialogs>()) d->Answer(i);
                    });
    }
    dialog_ = &blocker;
    dialogSerial_ = dialog->serial;
}

}  // namespace engine
