/*
 * Gives the two lists one shared holder, reachable through instance() once Awake has run, and an
 * exact, case-sensitive search over either of them.
 */
#include "ads_analytics/bundle_id_list.h"

#include <algorithm>

engine::Handle<BundleIdList>& BundleIdList::instance() {
    static engine::Handle<BundleIdList> slot;
    return slot;
}

bool BundleIdList::Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void BundleIdList::Bind(engine::TypeBuilder<BundleIdList>& t) {
    t.field("urls", &BundleIdList::urls).field("onlyOnDisplay", &BundleIdList::onlyOnDisplay);
}
