/*
 * Lays the panels out once in Start, recording in pansPos the content x that centres each one,
 * then steers the content from Update. Each Update picks the panel whose recorded position is
 * nearest, eases the panel and dot scales by distance, and draws the content onto the pick once it
 * is slow and free. Scrolling has to report both the start and the end of a drag, because
 * isScrolling is what holds the snap off. selectedPanID joins the parts: Update writes it, and the
 * dots, the lock check and the start button read it.
 */
#include "front_end/snap_scrolling.h"

#include <cmath>
#include <limits>

#include "front_end/authored_lists.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

using namespace engine;
using front_end::Child;
using front_end::Element;

namespace {

constexpr std::size_t kLockOverlayChild = 1;
const std::string kName = "SnapScrolling.";

// Hermite interpolation from `from` to `to` by t (clamped to 0..1).
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic flattens both ends: 0.2 becomes 0.104, while 0.5 stays 0.5. Update passes a small
    // t, so a step covers less than its linear share.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// The label and the object's name both go into the error, so a badly set up panel can be found
// from the message alone.
RectTransform& RectOf(const Object& o, const std::string& where) {
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt) throw EngineError(where + " '" + o.name() + "' has no RectTransform");
    return *rt;
}

}  // namespace

// One handle shared by Awake and Instance, created on first use.
Handle<SnapScrolling>& SnapScrolling::Slot() {
    static Handle<SnapScrolling> slot;
    return slot;
}

Handle<SnapScrolling> SnapScrolling::Instance() {
    Handle<SnapScrolling>& slot = Slot();
    if (!slot) slot = Engine::Current().world().FindObjectOfType<SnapScrolling>();
    return slot;
}

// The first carousel to wake keeps the slot; a later one takes it only when it is empty.
void SnapScrolling::Awake() {
    if (!Slot()) Slot() = this;
}

Object& SnapScrolling::Panel(int i) const { return Element(instPans, i, kName + "instPans"); }

// Panel 0 stays put; each next one goes a template's width and the gap to the right.
void SnapScrolling::Start() {
    // The list decides the count, so an authored panCount is overwritten here.
    panCount = static_cast<int>(instPans.size());
    Set_Dot_Image();
    contentRect = &RectOf(gameObject(), kName + "content");
    pansPos.assign(static_cast<std::size_t>(panCount), Vector2(0, 0));
    pansScale.assign(static_cast<std::size_t>(panCount), Vector2(1, 1));
    const float width = RectOf(*panTemplate, kName + "panTemplate").size().x;
    // Runs left to right because each panel is placed from the position its left neighbour has
    // just received.
    for (int i = 1; i < panCount; ++i) {
        RectTransform& previous = RectOf(Panel(i - 1), kName + "instPans");
        RectTransform& panel = RectOf(Panel(i), kName + "instPans");
        panel.anchoredPosition.x = previous.anchoredPosition.x + width + static_cast<float>(panOffset);
        // The content moves opposite to its panels. With a template 600 wide, a gap of 500 and
        // panel 0 at x 0, panel 1 lands at 1100 and is centred when the content is at -1100.
        pansPos[static_cast<std::size_t>(i)] = -panel.anchoredPosition;
    }
    Set_Dot_Image();
    Unlock_Levels();
}

void SnapScrolling::Update() {
    if (panCount == 0 || !contentRect) return;
    ScrollRect& scroll = *scrollRect;
    const float x = contentRect->anchoredPosition.x;
    const std::size_t last = static_cast<std::size_t>(panCount - 1);
    // Positions fall from 0 as the index grows, so these two tests mean at or beyond the first or
    // last panel.
    if ((x >= pansPos[0].x || x <= pansPos[last].x) && !isScrolling) scroll.inertia = false;

    float nearest = std::numeric_limits<float>::max();
    const float step = Time::fixedDeltaTime();
    for (int i = 0; i < panCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float d = std::fabs(x - pansPos[k].x);
        // Strictly less, so a tie between two panels goes to the left one.
        if (d < nearest) {
            nearest = d;
            selectedPanID = i;
        }
        // 1.3 at the centre, 0.8 from two gaps away.
        const float ratio = d / static_cast<float>(panOffset);
        // The ratio test avoids dividing by zero at the exact centre. With the default gap of 500
        // and scaleOffset of 0.8, a distance of 400 or less gives 1.3, 500 gives 1.1, and 800 or
        // more gives 0.8.
        const float s = (ratio > 0 ? Clamp(scaleOffset * (1.0f / ratio), 0.5f, 1.0f) : 1.0f) + 0.3f;
        Object& panel = Panel(i);
        const Vector3& current = panel.transform().localScale();
        pansScale[k].x = SmoothStep(current.x, s, scaleSpeed * step);
        pansScale[k].y = SmoothStep(current.y, s, scaleSpeed * step);
        // z is unused by widgets; 1 keeps the transform invertible.
        const Vector3 scale{pansScale[k].x, pansScale[k].y, 1};
        panel.transform().SetLocalScale(scale);
        // A dot takes the scale of the panel with the same index; a shorter list or an empty entry
        // is skipped.
        if (k < dots.size() && dots[k]) dots[k]->transform().SetLocalScale(scale);
    }

    const float speed = std::fabs(scroll.velocity().x);
    if (speed < kSnapBelowSpeed && !isScrolling) scroll.inertia = false;
    // While a drag or a fast glide lasts, the scroll view keeps control of the content.
    if (speed > kSnapBelowSpeed || isScrolling) return;
    // Eases a share of the remaining way each time. With a step of 0.02 and snapSpeed 12, t is
    // 0.24 and about 15% is covered. contentVector.y stays 0, so a snap also sets the content's y
    // to 0.
    contentVector.x = SmoothStep(x, pansPos[static_cast<std::size_t>(selectedPanID)].x, snapSpeed * step);
    contentRect->anchoredPosition = contentVector;
}

// A new drag has to turn inertia back on, since Update switches it off at the ends and before a
// snap.
void SnapScrolling::Scrolling(bool scroll) {
    isScrolling = scroll;
    if (scroll) scrollRect->inertia = true;
}

void SnapScrolling::Set_Dot_Image() {
    if (dots.empty()) return;
    const auto paint = [&](Image& dot, std::size_t look) {
        if (look < dot_imgs.size()) dot.sprite = dot_imgs[look];
        if (look < dot_Colors.size()) dot.color = dot_Colors[look];
    };
    // Every dot gets the normal look first, so the previously selected one loses its highlight.
    // Update changes only the dots' scale, so a new selection shows here on the next call.
    for (const Handle<Image>& dot : dots)
        if (dot) paint(*dot, 0);
    if (static_cast<std::size_t>(selectedPanID) < dots.size() && dots[static_cast<std::size_t>(selectedPanID)])
        paint(*dots[static_cast<std::size_t>(selectedPanID)], 1);
}

// Panels 0 to "UnlockedLevels" (re-read each pass), within the row.
void SnapScrolling::Unlock_Levels() {
    // The bound is inclusive: a stored 2 opens panels 0, 1 and 2. Nothing here closes a panel
    // again if the stored number drops.
    for (int i = 0; i <= PlayerPrefs::GetInt(progress::kUnlockedLevels) && i < static_cast<int>(instPans.size()); ++i) {
        const std::string where = kName + "instPans[" + std::to_string(i) + "]";
        Child(Panel(i), kLockOverlayChild, where).SetActive(false);
        front_end::SetButtonUsable(Panel(i), true, where);
    }
}

void SnapScrolling::Checked_Locked() {
    const std::string where = kName + "instPans[" + std::to_string(selectedPanID) + "]";
    // Reads the overlay rather than the stored progress, so Unlock_Levels has to run before this
    // for new progress to count.
    Select_Btn->interactable = !Child(Panel(selectedPanID), kLockOverlayChild, where).activeInHierarchy();
}

void SnapScrolling::Select(int level) {
    // Stored before the load starts, so the scene being opened can read the choice.
    PlayerPrefs::SetInt(progress::kActivity, level);
    StartCoroutine(LoadNewScene("Gameplay"));
}

void SnapScrolling::Back() { StartCoroutine(LoadNewScene("Character Selection")); }
Routine SnapScrolling::LoadNewScene(const std::string& scene) { return RunLoadNewScene(*this, scene); }

void SnapScrolling::Bind(TypeBuilder<SnapScrolling>& t) {
    t.field("panCount", &SnapScrolling::panCount)
        .field("panOffset", &SnapScrolling::panOffset)
        .field("snapSpeed", &SnapScrolling::snapSpeed)
        .field("scaleOffset", &SnapScrolling::scaleOffset)
        .field("scaleSpeed", &SnapScrolling::scaleSpeed)
        .field("panTemplate", &SnapScrolling::panTemplate)
        .field("scrollRect", &SnapScrolling::scrollRect)
        .field("instPans", &SnapScrolling::instPans)
        .field("dots", &SnapScrolling::dots)
        .field("dot_imgs", &SnapScrolling::dot_imgs)
        .field("dot_Colors", &SnapScrolling::dot_Colors);
    BindSceneLoadingDisplay(t);
    t.field("start_Event", &SnapScrolling::start_Event)
        .field("Select_Btn", &SnapScrolling::Select_Btn)
        .op<bool>("Scrolling", &SnapScrolling::Scrolling)
        .op("Set_Dot_Image", &SnapScrolling::Set_Dot_Image)
        .op("Unlock_Levels", &SnapScrolling::Unlock_Levels)
        .op("Checked_Locked", &SnapScrolling::Checked_Locked)
        .op<int>("Select", &SnapScrolling::Select)
        .op("SelectCentred", &SnapScrolling::SelectCentred)
        .op("Back", &SnapScrolling::Back)
        .op("RateUs", &SnapScrolling::RateUs);
}
