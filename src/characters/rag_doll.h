#pragma once
// Lets a character collapse a random 1 to 4 seconds after it starts: its
// animator is switched off and the rigid bodies on its bones, kinematic
// (moved by the animation) until then, are simulated: they fall and come
// to rest on the floor.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

class RagDoll : public engine::Component {
public:
    // True: the bone bodies fall under physics; false: they follow the animation.
    void SetSimulated(bool simulated);
    bool simulated() const { return simulated_; }
    float delay() const { return time; }

    static void Bind(engine::TypeBuilder<RagDoll>& t);

protected:
    void Start() override;
    void Update() override;

private:
    float time = 0;
    float counter = 0;
    bool simulated_ = false;
    std::vector<engine::Handle<engine::Rigidbody>> bones_;
};
