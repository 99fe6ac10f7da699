#pragma once
// The store identifiers of the makers' other apps that the cross-promotion
// page skips: `urls` (shown in this run) and `onlyOnDisplay` (shown and not
// clicked). Authored entries first; the page adds to them. Everything runs on
// the main thread, so the lists need no lock.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class BundleIdList : public engine::Component {
public:
    std::vector<std::string> urls;
    std::vector<std::string> onlyOnDisplay;

    static engine::Handle<BundleIdList>& instance();
    static bool Contains(const std::vector<std::string>& list, const std::string& id);

    static void Bind(engine::TypeBuilder<BundleIdList>& t);

protected:
    void Awake() override { instance() = this; }
};
