/*
 * Both components deactivate their own object, one on an Escape release, the other at Start.
 */
#include "scene_utils/deactivators.h"

#include "platform/core/object.h"
#include "platform/input/input_state.h"

using namespace engine;

void GoAwayAtEscapeKey::Update() {
    if (Input::GetKeyUp(KeyCode::Escape)) gameObject().SetActive(false);
}

void disable_em::Start() { gameObject().SetActive(false); }
