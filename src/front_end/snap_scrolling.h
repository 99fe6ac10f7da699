#pragma once
// The carousel selection screen: level panels in a row inside a horizontal
// scroll view (this component sits on its content). The panel nearest the
// centre grows, its page dot lights up, and once the player lets go and the
// view slows below 400 pixels a second it snaps to that panel.

#include <memory>
#include <string>
#include <vector>

#include "front_end/scene_loading.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/math/types.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
}  // namespace engine

class SnapScrolling : public engine::Component, public SceneLoadingDisplay {
public:
    static constexpr float kSnapBelowSpeed = 400;

    int panCount = 0;
    int panOffset = 500;      // gap between panels, and the unit of the scaling
    float snapSpeed = 12;
    float scaleOffset = 0.8f;
    float scaleSpeed = 10;
    engine::Handle<engine::Object> panTemplate;  // only its width is used
    engine::Handle<engine::ScrollRect> scrollRect;
    // Left to right; child 1 of each is its lock overlay, and each holds a Button.
    std::vector<engine::Handle<engine::Object>> instPans;
    std::vector<engine::Handle<engine::Image>> dots;
    std::vector<std::shared_ptr<engine::Sprite>> dot_imgs;  // 0 normal, 1 selected
    std::vector<engine::Color> dot_Colors;                  // 0 normal, 1 selected
    engine::EventList start_Event;                          // not used by the carousel
    engine::Handle<engine::Button> Select_Btn;

    static engine::Handle<SnapScrolling> Instance();

    void Scrolling(bool scroll);
    void Set_Dot_Image();
    void Unlock_Levels();
    void Checked_Locked();
    void Select(int level);
    // The start button's choice: the panel at the centre.
    void SelectCentred() { Select(selectedPanID); }
    void Back();
    void RateUs() {}
    engine::Routine LoadNewScene(const std::string& scene);
    int SelectedPanel() const { return selectedPanID; }

    static void Bind(engine::TypeBuilder<SnapScrolling>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static engine::Handle<SnapScrolling>& Slot();
    engine::Object& Panel(int i) const;

    std::vector<engine::Vector2> pansPos;
    std::vector<engine::Vector2> pansScale;
    engine::RectTransform* contentRect = nullptr;
    engine::Vector2 contentVector{0, 0};
    int selectedPanID = 0;
    bool isScrolling = false;
    bool Load = true;  // kept from the authored layout; nothing uses it
};
