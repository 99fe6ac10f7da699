#pragma once
// A text element placed in the 3D scene (a label on a gadget, a meter's
// reading), as opposed to the screen-space Text widget of the UI.

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class WorldText : public Component {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

    std::string text;
    float characterSize = 0.1f;  // world units per line of text
    Anchor anchor = Anchor::MiddleCenter;
    Color color{1, 1, 1, 1};

    void SetText(const std::string& value) { text = value; }
    static void Bind(TypeBuilder<WorldText>& t);
};

// Registers WorldText with the registry (safe to call more than once).
void RegisterWorldTextTypes();

template <>
struct EnumValues<WorldText::Anchor> : EnumUpTo<WorldText::Anchor::LowerRight> {};

}  // namespace engine
