#include "platform/core/callback_list.h"

namespace engine {

void CallbackList::Add(Component& target, Thunk thunk) {
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
    next->push_back(Entry{&target, thunk});
    entries_ = std::move(next);
}

void CallbackList::Remove(const Component& target, Thunk thunk) {
    if (!entries_) return;
    const SlotId id = target.slotId();
    for (std::size_t i = entries_->size(); i-- > 0;) {
        const Entry& e = (*entries_)[i];
        if (e.target.id() == id && e.thunk == thunk) {
            auto next = std::make_shared<std::vector<Entry>>(*entries_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            entries_ = next->empty() ? nullptr : std::shared_ptr<const std::vector<Entry>>(std::move(next));
            return;
        }
    }
}

void CallbackList::Fire() const {
    const auto snapshot = entries_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.thunk(*e.target);
}

}  // namespace engine
