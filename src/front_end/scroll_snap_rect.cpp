/*
 * Turns pages by moving the scroll content to a position stored for each page. Start works out
 * those positions, collects the page icons and wires the buttons. After that, a turn by button,
 * wheel or swipe goes through LerpToPage, which sets the target and _currentPage, and Update
 * glides the content there. Unlocker_Checker follows each turn to match the start button and
 * arrows to _currentPage, the same index that Select_Level stores before it loads the next scene.
 */
#include "front_end/scroll_snap_rect.h"

#include <algorithm>
#include <limits>

#include "front_end/authored_lists.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

using namespace engine;
using front_end::Child;
using front_end::Element;

namespace {

constexpr std::size_t kUnlockedLookChild = 0;
constexpr std::size_t kLockOverlayChild = 1;
const std::string kName = "ScrollSnapRect.";

// Enough for comparing distances without a square root; a limit compared with it must be squared
// too.
float SquaredDistance(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

void Play(const Handle<AudioSource>& sound) {
    if (sound) sound->Play();
}

}  // namespace

Handle<ScrollSnapRect> ScrollSnapRect::Instance() {
    static Handle<ScrollSnapRect> slot;
    // The world is searched again only while the cached handle tests empty.
    if (!slot) slot = Engine::Current().world().FindObjectOfType<ScrollSnapRect>();
    return slot;
}

// The engine frees what nothing refers to as it goes, so there is no memory to ask back first.
void ScrollSnapRect::Start() {
    _scrollRectComponent = gameObject().GetComponent<ScrollRect>();
    _scrollRectRect = gameObject().GetComponent<RectTransform>();
    // The later methods use these pointers without testing them, so a missing part has to stop the
    // setup here.
    if (!_scrollRectComponent || !_scrollRectRect || !_scrollRectComponent->content)
        throw EngineError(kName + "Start: '" + gameObject().name() + "' needs a ScrollRect with content and a RectTransform");
    _container = _scrollRectComponent->content.get();
    _pageCount = static_cast<int>(_container->transform().childCount());
    const bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
    if (h == v) Debug::LogWarning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    // Only a purely vertical setting gives false; both or neither counts as horizontal.
    _horizontal = h || !v;
    _lerp = false;
    // The order matters: SetPage indexes the positions built here, and SetPageSelection does
    // nothing until InitPageSelection has turned the icons on.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    SetPageSelection(startingPage);
    const auto bind = [this](const Handle<Object>& button, void (ScrollSnapRect::*turn)()) {
        if (!button) return;
        Button* widget = button->GetComponent<Button>();
        if (!widget) throw EngineError(kName + "'" + button->name() + "' has no Button");
        // The listener holds a handle, not a bare this, so a click that comes after the component
        // has gone does nothing.
        widget->onClick.AddListener([self = Handle<ScrollSnapRect>(this), turn] {
            if (ScrollSnapRect* s = self.get()) (s->*turn)();
        });
    };
    bind(nextButton, &ScrollSnapRect::NextScreen);
    bind(prevButton, &ScrollSnapRect::PreviousScreen);
    // Unlocker goes first because Unlocker_Checker reads the lock overlays that it hides.
    Unlocker();
    Unlocker_Checker();
}

// Pages a view apart on the content, whose position for page i is that page's placement negated.
void ScrollSnapRect::SetPagePositions() {
    // For example, three pages in a view 800 wide: total is 2400 and half is 400, so the pages are
    // placed at x = -800, 0 and 800 and the stored content positions are 800, 0 and -800. In a
    // vertical view the signs are reversed, so stored positions rise with the page number.
    const Vector2 view = _scrollRectRect->size();
    const int extent = static_cast<int>(_horizontal ? view.x : view.y);
    const int half = extent / 2;
    // A swipe as long as the view or longer no longer counts as a quick one; OnEndDrag then picks
    // the nearest page.
    _fastSwipeThresholdMaxLimit = extent;
    const int total = extent * _pageCount;
    _container->sizeDelta = _horizontal ? Vector2(static_cast<float>(total), 0) : Vector2(0, static_cast<float>(total));
    _container->anchoredPosition =
        _horizontal ? Vector2(static_cast<float>(total / 2), 0) : Vector2(0, static_cast<float>(total / 2));
    _pagePositions.clear();
    for (int i = 0; i < _pageCount; ++i) {
        auto* page = _container->transform().GetChild(static_cast<std::size_t>(i)).gameObject().GetComponent<RectTransform>();
        const Vector2 placed = _horizontal ? Vector2(static_cast<float>(half - total / 2 + i * extent), 0)
                                           : Vector2(0, static_cast<float>(total / 2 - half - i * extent));
        // A child without a RectTransform is not moved but still gets an entry, which keeps
        // _pagePositions in step with the page numbers.
        if (page) page->anchoredPosition = placed;
        _pagePositions.push_back(-placed);
    }
}

// The inner max covers a view with no pages, where the upper bound would be -1 and std::clamp
// needs it to be no lower than 0.
int ScrollSnapRect::Clamped(int page) const { return std::clamp(page, 0, std::max(_pageCount - 1, 0)); }

// Jumps straight to the page, with no glide; used for the opening page.
void ScrollSnapRect::SetPage(int page) {
    if (_pageCount == 0) return;
    page = Clamped(page);
    _container->anchoredPosition = _pagePositions[static_cast<std::size_t>(page)];
    _currentPage = page;
}

void ScrollSnapRect::InitPageSelection() {
    // Icons are optional: both sprites must be set and the icon count must equal the page count.
    // Otherwise the flag stays false and SetPageSelection returns at once.
    _showPageSelection = unselectedPage && selectedPage;
    if (!_showPageSelection) return;
    if (!pageSelectionIcons || static_cast<int>(pageSelectionIcons->childCount()) != _pageCount) {
        Debug::LogWarning("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
        return;
    }
    _pageSelectionImages.clear();
    for (int i = 0; i < _pageCount; ++i) {
        Image* icon = pageSelectionIcons->GetChild(static_cast<std::size_t>(i)).gameObject().GetComponent<Image>();
        if (!icon) Debug::LogWarning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
        // An empty handle is stored for a missing Image, so that index i still means page i; paint
        // skips it.
        _pageSelectionImages.emplace_back(icon);
    }
}

void ScrollSnapRect::SetPageSelection(int page) {
    // The previous index starts at -1, so the first call paints only the new icon, and the other
    // icons keep the look they already have.
    if (!_showPageSelection || _previousPageSelectionIndex == page) return;
    const auto paint = [&](int index, const std::shared_ptr<Sprite>& look) {
        if (index < 0 || static_cast<std::size_t>(index) >= _pageSelectionImages.size()) return;
        if (Image* icon = _pageSelectionImages[static_cast<std::size_t>(index)].get()) {
            icon->sprite = look;
            icon->SetNativeSize();
        }
    };
    paint(_previousPageSelectionIndex, unselectedPage);
    paint(page, selectedPage);
    _previousPageSelectionIndex = page;
}

// _currentPage changes at once while the content is still on its way, so an Unlocker_Checker call
// right after this sees the destination page. Clamping makes a turn past either end glide back to
// the end page.
void ScrollSnapRect::LerpToPage(int page) {
    if (_pageCount == 0) return;
    page = Clamped(page);
    _lerpTo = _pagePositions[static_cast<std::size_t>(page)];
    _lerp = true;
    _currentPage = page;
}

int ScrollSnapRect::GetNearestPage() const {
    const Vector2 at = _container->anchoredPosition;
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < _pagePositions.size(); ++i) {
        const float d = SquaredDistance(at, _pagePositions[i]);
        // The strict comparison gives a tie to the lower page; with no pages the result is 0.
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapRect::Update() {
    if (!_lerp || !_container) return;
    // The share of the remaining distance covered this frame: a rate of 10 and a frame of 0.02 s
    // give 0.2, so 100 units left become 80. The cap at 1 stops a long frame from overshooting the
    // target.
    const float decelerate = std::min(decelerationRate * Time::deltaTime(), 1.0f);
    const Vector2 at = _container->anchoredPosition;
    _container->anchoredPosition = at + (_lerpTo - at) * decelerate;
    // This is a squared distance, so the glide ends within half a unit. Landing exactly and
    // clearing the velocity keeps leftover scroll momentum from moving the page off its place.
    if (SquaredDistance(_container->anchoredPosition, _lerpTo) < 0.25f) {
        _container->anchoredPosition = _lerpTo;
        _lerp = false;
        _scrollRectComponent->SetVelocity({0, 0});
    }
    // During a glide the icons follow the page nearest to the content, which can differ from
    // _currentPage until it arrives.
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

void ScrollSnapRect::OnBeginDrag(const PointerEventData&) {
    // Stops the glide so that Update does not pull against the drag. Clearing _dragging makes the
    // first OnDrag record the start time and position.
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag(const PointerEventData&) {
    if (!_dragging) {
        _dragging = true;
        // Unscaled time keeps the swipe timing the same when the game is paused or slowed.
        _timeStamp = static_cast<float>(Time::unscaledTime());
        _startPosition = _container->anchoredPosition;
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::OnEndDrag(const PointerEventData&) {
    const Vector2 at = _container->anchoredPosition;
    // Positive means towards the next page. Stored positions fall with the page number in a
    // horizontal view and rise in a vertical one, hence the swapped subtraction.
    const float difference = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
    const float lasted = static_cast<float>(Time::unscaledTime()) - _timeStamp;
    const float distance = std::fabs(difference);
    // With the default limits, 150 units in 0.2 s turn one page from _currentPage, while the same
    // 150 in 0.5 s glide to the nearest page.
    if (lasted < fastSwipeThresholdTime && distance > static_cast<float>(fastSwipeThresholdDistance) &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (difference > 0) NextScreen();
        else PreviousScreen();
    } else {
        LerpToPage(GetNearestPage());
        // NextScreen and PreviousScreen make this call themselves and also play the button sound;
        // a slow drag stays silent.
        Unlocker_Checker();
    }
    _dragging = false;
}

bool ScrollSnapRect::OnScroll(Vector2 notches) {
    // The axis with the larger movement decides, vertical on a tie. A negative y goes to the next
    // page, and only the sign counts, so one call turns at most one page.
    const float turn = std::fabs(notches.y) >= std::fabs(notches.x) ? -notches.y : notches.x;
    if (turn > 0) NextScreen();
    else if (turn < 0) PreviousScreen();
    return true;
}

void ScrollSnapRect::NextScreen() {
    // On the last page the clamp keeps the page as it is, but the tweens and the sound still play.
    LerpToPage(_currentPage + 1);
    Unlocker_Checker();
    Play(Button_Sound);
}

void ScrollSnapRect::PreviousScreen() {
    LerpToPage(_currentPage - 1);
    Unlocker_Checker();
    Play(Button_Sound);
}

Object& ScrollSnapRect::Level(int page) const { return Element(Levels, page, kName + "Levels"); }

// Pages 0 to "Unlocked_Levels" (re-read each pass), within the list.
void ScrollSnapRect::Unlocker() {
    // The bound is inclusive: a stored 2 opens pages 0, 1 and 2. Later pages are not touched here,
    // so their locked look has to be set in the scene.
    for (int i = 0; i <= PlayerPrefs::GetInt(progress::kUnlockedLevelsPages) && i < static_cast<int>(Levels.size()); ++i) {
        const std::string where = kName + "Levels[" + std::to_string(i) + "]";
        Child(Level(i), kLockOverlayChild, where).SetActive(false);
        Child(Level(i), kUnlockedLookChild, where).SetActive(true);
    }
}

void ScrollSnapRect::Unlocker_Checker() {
    Object& level = Level(_currentPage);
    const std::string where = kName + "Levels[" + std::to_string(_currentPage) + "]";
    // The lock is read from the overlay, not from the store, so new progress counts only once
    // Unlocker has run.
    front_end::SetButtonUsable(*Select_Btn, !Child(level, kLockOverlayChild, where).activeInHierarchy(), kName + "Select_Btn");
    // This comes from Levels, not from _pageCount, so the list needs one entry per page. With
    // three, page 0 hides only the previous button, page 2 only the next one, and page 1 shows
    // both.
    const int last = static_cast<int>(Levels.size()) - 1;
    const bool first = _currentPage == 0;
    if (prevButton) prevButton->SetActive(!first);
    if (nextButton) nextButton->SetActive(first || _currentPage != last);
    TweenAnimation::Restart(level, "Fade");
    TweenAnimation::Restart(level, "Scale");
}

void ScrollSnapRect::Select_Level() {
    // The zero-based page index is written before the load starts, so it is in the store when the
    // new scene begins.
    PlayerPrefs::SetInt(progress::kActivity, _currentPage);
    Play(Select_Sound);
    StartCoroutine(LoadNewScene("Gameplay"));
}

void ScrollSnapRect::Back() {
    Play(Select_Sound);
    StartCoroutine(LoadNewScene("Main_Menu"));
}

// RunLoadNewScene takes the name by value, so the routine keeps its own copy and the temporary
// string from Select_Level or Back may go away.
Routine ScrollSnapRect::LoadNewScene(const std::string& scene) { return RunLoadNewScene(*this, scene); }

void ScrollSnapRect::Bind(TypeBuilder<ScrollSnapRect>& t) {
    t.field("startingPage", &ScrollSnapRect::startingPage)
        .field("fastSwipeThresholdTime", &ScrollSnapRect::fastSwipeThresholdTime)
        .field("fastSwipeThresholdDistance", &ScrollSnapRect::fastSwipeThresholdDistance)
        .field("decelerationRate", &ScrollSnapRect::decelerationRate)
        .field("prevButton", &ScrollSnapRect::prevButton)
        .field("nextButton", &ScrollSnapRect::nextButton)
        .field("unselectedPage", &ScrollSnapRect::unselectedPage)
        .field("selectedPage", &ScrollSnapRect::selectedPage)
        .field("pageSelectionIcons", &ScrollSnapRect::pageSelectionIcons)
        .field("Levels", &ScrollSnapRect::Levels)
        .field("Button_Sound", &ScrollSnapRect::Button_Sound)
        .field("Select_Sound", &ScrollSnapRect::Select_Sound)
        .field("Select_Btn", &ScrollSnapRect::Select_Btn);
    // Adds the loading fields inherited from SceneLoadingDisplay.
    BindSceneLoadingDisplay(t);
    t.field("start_Event", &ScrollSnapRect::start_Event)
        .op("Unlocker", &ScrollSnapRect::Unlocker)
        .op("Unlocker_Checker", &ScrollSnapRect::Unlocker_Checker)
        .op("Select_Level", &ScrollSnapRect::Select_Level)
        .op("Back", &ScrollSnapRect::Back);
}
