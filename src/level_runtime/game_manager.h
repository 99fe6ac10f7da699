#pragma once
// The root of a level scene: owns the init-all, per-frame and per-physics-step
// callback lists, brings the level to life at its first frame, and offers the
// small operations authored event lists bind to.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

namespace Orv {

class ControllerInputManager;
class Props;

class GameManager : public engine::Component {
public:
    using m_InitAll = engine::CallbackList;
    using TickUpdate = engine::CallbackList;
    using FixedTickUpdate = engine::CallbackList;

    // The singleton slot; outlives the scene.
    static engine::Handle<GameManager>& _Instance();
    // The slot, or (when it is empty) the GameManager of the loaded scenes.
    static engine::Handle<GameManager> Instance();

    m_InitAll m_InitAllBehavior;
    TickUpdate m_TickUpdate;
    FixedTickUpdate m_FixedTickUpdate;
    engine::Handle<engine::Animator> Player;
    std::vector<engine::Handle<engine::Object>> players;
    engine::Handle<engine::AudioSource> audioSource;

    void SetControlls(bool value);
    void SetPlayerPosition(engine::Transform* t);
    void TimeScale(float time);
    void GoogleAnalytic(const std::string& str);
    void ActivateProps(int index);
    void Deactivate(int index);
    void SoundHandler(std::shared_ptr<engine::AudioClip> audioClip);

    static void Bind(engine::TypeBuilder<GameManager>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Handle<ControllerInputManager> Controller;
    engine::Handle<Props> playerProps;
};

// Registers `T::TickUpdate` of a tick client with the level's per-frame list.
template <class T>
void AddTick(T& client) {
    GameManager::Instance()->m_TickUpdate.Add(client, engine::CallbackList::Bind<T, &T::TickUpdate>());
}
// Removes it again; does nothing once no GameManager can be found (scene teardown).
template <class T>
void RemoveTick(T& client) {
    if (auto gm = GameManager::Instance()) gm->m_TickUpdate.Remove(client, engine::CallbackList::Bind<T, &T::TickUpdate>());
}
// Puts `T::Init` of a manager on the level's init-all list.
template <class T>
void AddInit(T& manager) {
    GameManager::Instance()->m_InitAllBehavior.Add(manager, engine::CallbackList::Bind<T, &T::Init>());
}

}  // namespace Orv
