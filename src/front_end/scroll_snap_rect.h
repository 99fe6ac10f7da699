#pragma once
// The paged selection screen: one level per page of a scroll view (this
// component sits on the scroll view). A quick swipe turns one page, a slower
// drag glides to the nearest page; next and previous buttons, page icons and
// the wheel turn pages too, and the start button follows the page's lock.

#include <string>
#include <vector>

#include "front_end/scene_loading.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/math/types.h"
#include "platform/ui/scroll_rect.h"

namespace engine {
class AudioSource;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

class ScrollSnapRect : public engine::Component, public SceneLoadingDisplay, public engine::ScrollHandler {
public:
    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;      // seconds
    int fastSwipeThresholdDistance = 100;     // pixels
    float decelerationRate = 10;
    engine::Handle<engine::Object> prevButton;
    engine::Handle<engine::Object> nextButton;
    std::shared_ptr<engine::Sprite> unselectedPage;
    std::shared_ptr<engine::Sprite> selectedPage;
    engine::Handle<engine::Transform> pageSelectionIcons;  // one child per page
    // One per page: child 0 its unlocked look, child 1 its lock overlay; tweens "Fade" and "Scale".
    std::vector<engine::Handle<engine::Object>> Levels;
    engine::Handle<engine::AudioSource> Button_Sound;
    engine::Handle<engine::AudioSource> Select_Sound;
    engine::Handle<engine::Object> Select_Btn;
    engine::EventList start_Event;  // not used by the scroller

    static engine::Handle<ScrollSnapRect> Instance();

    void Unlocker();
    void Unlocker_Checker();
    void Select_Level();
    void Back();
    engine::Routine LoadNewScene(const std::string& scene);
    int currentPage() const { return _currentPage; }

    void OnBeginDrag(const engine::PointerEventData&) override;
    void OnDrag(const engine::PointerEventData&) override;
    void OnEndDrag(const engine::PointerEventData&) override;
    // A wheel notch turns one page.
    bool OnScroll(engine::Vector2 notches) override;

    static void Bind(engine::TypeBuilder<ScrollSnapRect>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void SetPagePositions();
    void SetPage(int page);
    void InitPageSelection();
    void SetPageSelection(int page);
    void LerpToPage(int page);
    int GetNearestPage() const;
    void NextScreen();
    void PreviousScreen();
    int Clamped(int page) const;
    engine::Object& Level(int page) const;

    int _fastSwipeThresholdMaxLimit = 0;
    engine::ScrollRect* _scrollRectComponent = nullptr;
    engine::RectTransform* _scrollRectRect = nullptr;
    engine::RectTransform* _container = nullptr;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vector2 _lerpTo{0, 0};
    std::vector<engine::Vector2> _pagePositions;
    int temp = 0;  // kept from the authored layout; nothing uses it
    bool _dragging = false;
    float _timeStamp = 0;
    engine::Vector2 _startPosition{0, 0};
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Handle<engine::Image>> _pageSelectionImages;
    bool Load = true;  // kept from the authored layout; nothing uses it
};
