#pragma once
// The objects the player character can show or hide (tools in hand and the
// like); an entry's index is its prop number.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace Orv {

class Props : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> props;
    static void Bind(engine::TypeBuilder<Props>& t) { t.field("props", &Props::props); }
};

}  // namespace Orv
