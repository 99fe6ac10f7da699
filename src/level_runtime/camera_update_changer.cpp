/*
 * Passes an authored number to the camera manager, so that an event list can choose the update
 * method through an operation without arguments.
 */
#include "level_runtime/camera_update_changer.h"

#include "level_runtime/camera_manager.h"

namespace Orv {

using namespace engine;

void CameraUpdateChanger::ChangeCameraUpdateMode() { CameraManager::Instance()->ChangeCameraUpdateMode(m_UpdateMethod); }

void CameraUpdateChanger::Bind(TypeBuilder<CameraUpdateChanger>& t) {
    t.field("m_UpdateMethod", &CameraUpdateChanger::m_UpdateMethod)
        .op("ChangeCameraUpdateMode", &CameraUpdateChanger::ChangeCameraUpdateMode);
}

}  // namespace Orv
