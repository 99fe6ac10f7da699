/*
 * Fires an event list and keeps its storage copy-on-write. Mutable installs a fresh copy before a
 * change, while Invoke holds on to the list it began with, so a callback may add or clear
 * listeners without disturbing the loops in progress; listeners cleared during a firing still run
 * in that firing.
 */
#include "platform/core/event_list.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace engine {

namespace {
const std::vector<EventList::Entry> kNoEntries;

void CallEntry(const EventList::Entry& e) {
    Object* target = e.target.get();
    if (!target || !e.operation) return;  // the target was destroyed: skipped, as engines do
    if (!e.component) {
        e.operation->Call(*target, e.argument);
        return;
    }
    // The first matching component takes the call and later ones of the same type are left out, so
    // the order of components() decides.
    for (const auto& c : target->components())
        if (e.component->IsInstance(*c)) {
            e.operation->Call(*c, e.argument);
            return;
        }
    throw NullReferenceError("NullReference: no " + e.component->name() + " on '" + target->Path() + "' for " +
                             e.operation->name);
}
}  // namespace

void EventList::Invoke() const {
    const std::shared_ptr<const Lists> snapshot = lists_;
    if (!snapshot) return;
    for (const Entry& e : snapshot->entries) CallEntry(e);
    for (const auto& listener : snapshot->listeners) listener();
}

// Use the returned reference before the next change: that change installs another copy, and writes
// through the old reference no longer reach lists_.
EventList::Lists& EventList::Mutable() {
    auto copy = lists_ ? std::make_shared<Lists>(*lists_) : std::make_shared<Lists>();
    Lists& ref = *copy;
    lists_ = std::move(copy);
    return ref;
}

void EventList::AddEntry(Entry entry) { Mutable().entries.push_back(std::move(entry)); }

const std::vector<EventList::Entry>& EventList::entries() const { return lists_ ? lists_->entries : kNoEntries; }

std::size_t EventList::size() const { return lists_ ? lists_->entries.size() + lists_->listeners.size() : 0; }

void EventList::AddListener(std::function<void()> listener) { Mutable().listeners.push_back(std::move(listener)); }

void EventList::RemoveAllListeners() {
    if (lists_ && !lists_->listeners.empty()) Mutable().listeners.clear();
}

}  // namespace engine
