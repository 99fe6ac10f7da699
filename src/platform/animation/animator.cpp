#include "platform/animation/animator.h"

namespace engine {

namespace {
template <class Map>
auto Lookup(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(std::string(name));
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

float Animator::GetFloat(std::string_view name) const { return Lookup(floats_, name); }
int Animator::GetInteger(std::string_view name) const { return Lookup(ints_, name); }
bool Animator::GetBool(std::string_view name) const { return Lookup(bools_, name); }
bool Animator::IsTriggerSet(std::string_view name) const { return Lookup(bools_, "trigger:" + std::string(name)); }

void Animator::Bind(TypeBuilder<Animator>& t) {
    t.field("applyRootMotion", &Animator::applyRootMotion).field("speed", &Animator::speed);
}

}  // namespace engine
