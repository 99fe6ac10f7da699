#pragma once
// The page's authored apps (icon, name and store id at the same index),
// shown until a descriptor has been cached.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {
class Sprite;
}

struct AndroidApp {
    std::shared_ptr<engine::Sprite> icon;
    std::string name;
    std::string id;
};

class ItemLoader : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    std::vector<std::string> names;
    std::vector<std::string> ids;

    // One entry per authored id; a missing icon or name stays empty.
    std::vector<AndroidApp> AndroidApps() const;
    static void Bind(engine::TypeBuilder<ItemLoader>& t);
};
