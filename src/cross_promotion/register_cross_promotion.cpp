#include "cross_promotion/register_cross_promotion.h"

#include "platform/core/registry.h"

void RegisterCrossPromotionTypes() {
    [[maybe_unused]] engine::Registry& r = engine::Registry::Global();
}
