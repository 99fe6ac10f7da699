/*
 * Steps through the list a with index as a cursor that names the entry the next Right will show.
 * Both steps check their range first, then switch visibility, log and move the cursor.
 */
#include "interactions/move.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

using namespace engine;

namespace {
std::string NameOf(const Handle<Object>& o) { return o ? o->name() : "(none)"; }
}  // namespace

bool Move::InRange(int position, const char* step) const {
    if (position >= 0 && position < static_cast<int>(a.size())) return true;
    Debug::LogError("Move on " + gameObject().Path() + ": " + step + " from index " + std::to_string(index) +
                    " leaves the list of " + std::to_string(a.size()));
    return false;
}

void Move::ShowOnly(int position) {
    // Hiding everything before showing one entry keeps an object visible even if the list holds it
    // twice. Callers must have checked position.
    for (const Handle<Object>& o : a)
        if (o) o->SetActive(false);
    if (Object* shown = a[static_cast<std::size_t>(position)].get()) shown->SetActive(true);
}

void Move::Right() {
    if (!InRange(index, "Right")) return;
    ShowOnly(index);
    Debug::Log("index " + std::to_string(index) + " name " + NameOf(a[static_cast<std::size_t>(index)]));
    index += 1;
}

void Move::Left() {
    // Left shows a[index - 1] but logs a[index], so both positions have to lie inside the list.
    if (!InRange(index - 1, "Left") || !InRange(index, "Left")) return;
    ShowOnly(index - 1);
    Debug::Log("index " + std::to_string(index) + " name " + NameOf(a[static_cast<std::size_t>(index)]));
    index -= 1;
}

void Move::Bind(TypeBuilder<Move>& t) {
    t.field("a", &Move::a).field("index", &Move::index).op("Right", &Move::Right).op("Left", &Move::Left);
}
