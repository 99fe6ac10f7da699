#pragma once
// Shows exactly one object of a list; buttons step forwards and backwards.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class Move : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> a;
    int index = 0;

    // Shows a[index], then index + 1.
    void Right();
    // Shows a[index - 1], then index - 1; right after Right it shows the same object again.
    void Left();

    static void Bind(engine::TypeBuilder<Move>& t);

private:
    // A step outside the list is refused with an error and leaves index as it was.
    bool InRange(int position, const char* step) const;
    void ShowOnly(int position);
};
