#pragma once
// Chooses the current level when the level starts: reads the chosen mode and
// level from the store and activates that mode's root and that one activity.
// Also owns the unlock step of level progression.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace Orv {

class Activity;

// One record per mode; position n of m_Activity is level n.
class ActivityData {
public:
    int LevelIndex = 0;  // authoring aid
    engine::Handle<engine::Object> modes;
    int mode = 0;
    std::vector<engine::Handle<Orv::Activity>> m_Activity;
    static void Bind(engine::TypeBuilder<ActivityData>& t);
};

class ActivityManager : public engine::Component {
public:
    static engine::Handle<ActivityManager>& _Instance();
    // The slot as it is (no scene look-up).
    static engine::Handle<ActivityManager> Instance() { return _Instance(); }

    bool InitFromGameManager = true;
    std::vector<ActivityData> Activity;

    void Init();
    void NextActivity();
    void CurrentActivityComplete();
    void NexActivityUnlock();
    // The level being played (empty before Init or for a mode without a record).
    engine::Handle<Orv::Activity> CurrentActivity() const { return currentActivity; }

    static void Bind(engine::TypeBuilder<ActivityManager>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    // The stored level of the record at `position`, 0 (with a warning) when it names no activity.
    static std::size_t StoredLevel(int position, const ActivityData& record);
    int modeIndex = 0;  // kept from the authored layout; nothing reads it
    engine::Handle<Orv::Activity> currentActivity;
};

}  // namespace Orv
