#pragma once
// The coins a level pays. Collect adds the current level's reward to the
// player's total and shows it on the mission-complete panel, so a level
// skipped with a video shows (and pays) the same reward as one finished.

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace Orv {

class LevelReward : public engine::Component {
public:
    void Collect();
    static void Bind(engine::TypeBuilder<LevelReward>& t);
};

}  // namespace Orv
