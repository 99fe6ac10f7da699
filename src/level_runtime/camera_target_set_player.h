#pragma once
// Points the virtual camera on its object at the player character's model as
// soon as the level runtime exists (retrying every frame until then).

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace Orv {

class CameraTargetSetPlayer : public engine::Component {
public:
    bool SetFollow = true;
    bool SetLookAt = true;

    static void Bind(engine::TypeBuilder<CameraTargetSetPlayer>& t);

protected:
    void OnEnable() override;

private:
    engine::Routine SetTargets();
};

}  // namespace Orv
