#pragma once
// Small components that switch their own object off.

#include "platform/core/component.h"
#include "platform/core/registry.h"

// Closes its object (a panel, a pop-up) when the back button or Escape is released.
class GoAwayAtEscapeKey : public engine::Component {
public:
    static void Bind(engine::TypeBuilder<GoAwayAtEscapeKey>&) {}

protected:
    void Update() override;
};

// Visible while authoring, hidden in play: deactivates its object when it starts.
class disable_em : public engine::Component {
public:
    static void Bind(engine::TypeBuilder<disable_em>&) {}

protected:
    void Start() override;
};
