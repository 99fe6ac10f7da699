#pragma once
// Relays on an object with a trigger collider, reacting to colliders whose
// object has one of TriggerTags. Each matching tag counts once, so a collider
// matching two entries fires twice.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

// Turns its lookers towards whoever enters, then fires OnTriggerEnterEvent;
// without lookers it fires nothing on entering.
class LookAtTrigger : public engine::Component {
public:
    std::vector<std::string> TriggerTags{"Player"};
    std::vector<engine::Handle<engine::Transform>> Looker;
    engine::EventList OnTriggerEnterEvent;
    engine::EventList OnTriggerExitEvent;

    static void Bind(engine::TypeBuilder<LookAtTrigger>& t);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void TurnLookersTowards(const engine::Transform& target);
};

// Carries whoever enters: makes the collider's object a child of this one
// while it stays inside (a player on a moving platform).
class MakeChildEvent : public engine::Component {
public:
    std::vector<std::string> TriggerTags{"Player"};
    engine::EventList OnTriggerEnterEvent;
    engine::EventList OnTriggerExitEvent;

    static void Bind(engine::TypeBuilder<MakeChildEvent>& t);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
