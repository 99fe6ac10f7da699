/*
 * Start destroys the owning object at once when the stored flag is exactly 1; this component goes
 * with it, so nothing may follow that call.
 */
#include "cross_promotion/doyu1.h"

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

void DOYU1::Start() {
    if (engine::PlayerPrefs::GetInt(progress::kIsFamily) == 1) engine::Engine::Current().world().DestroyImmediate(gameObject());
}
