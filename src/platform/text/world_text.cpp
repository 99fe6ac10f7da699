/*
 * Registers a text component's four fields and its SetText operation under fixed names, plus a
 * callback that returns the current string as its text.
 */
#include "platform/text/world_text.h"

namespace engine {

void WorldText::Bind(TypeBuilder<WorldText>& t) {
    t.field("text", &WorldText::text)
        .field("characterSize", &WorldText::characterSize)
        .field("anchor", &WorldText::anchor)
        .field("color", &WorldText::color)
        .op<const std::string&>("SetText", &WorldText::SetText)
        .text([](const WorldText& self) { return self.text; });
}

void RegisterWorldTextTypes() { Registry::Global().Add<WorldText>("WorldText"); }

}  // namespace engine
