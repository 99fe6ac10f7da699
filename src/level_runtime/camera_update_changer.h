#pragma once
// Switches the level's camera brain to an authored update method from an
// event list (0 physics step, 1 late, 2 smart, 3 manual).

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace Orv {

class CameraUpdateChanger : public engine::Component {
public:
    int m_UpdateMethod = 1;

    void ChangeCameraUpdateMode();

    static void Bind(engine::TypeBuilder<CameraUpdateChanger>& t);
};

}  // namespace Orv
