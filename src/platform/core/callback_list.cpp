/*
 * Keeps the entries in a shared vector that Add and Remove change through Writable. Fire holds a
 * second reference, which makes Writable copy first, so a callback can change the list without
 * disturbing the running loop.
 */
#include "platform/core/callback_list.h"

namespace engine {

std::vector<CallbackList::Entry>& CallbackList::Writable() {
    if (!entries_) entries_ = std::make_shared<std::vector<Entry>>();
    else if (entries_.use_count() > 1) entries_ = std::make_shared<std::vector<Entry>>(*entries_);
    return *entries_;
}

void CallbackList::Add(Component& target, Thunk thunk) { Writable().push_back(Entry{&target, thunk}); }

void CallbackList::Remove(const Component& target, Thunk thunk) {
    if (!entries_) return;
    const SlotId id = target.slotId();
    // Walks from the end, so the latest of several equal entries goes first.
    for (std::size_t i = entries_->size(); i-- > 0;) {
        const Entry& e = (*entries_)[i];
        if (e.target.id() == id && e.thunk == thunk) {
            // This may replace the vector, so e must not be used afterwards; i still fits, as a
            // copy keeps the order.
            auto& entries = Writable();
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            if (entries.empty()) entries_.reset();
            return;
        }
    }
}

void CallbackList::Fire() const {
    // The firing keeps the list as it stood: changes made meanwhile copy it.
    const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.thunk(*e.target);
}

}  // namespace engine
