#pragma once
// Picks the idle pose of a standing character: the authored `pose`, or a
// random one of 1..11 when none (or none that exists) was authored.

#include "platform/core/component.h"
#include "platform/core/registry.h"

class poses : public engine::Component {
public:
    int pose = 0;  // 1..12

    static void Bind(engine::TypeBuilder<poses>& t);

protected:
    void Start() override;
};
