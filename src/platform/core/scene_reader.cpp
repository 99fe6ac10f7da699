/*
 * Streams scene text through nlohmann's SAX parser, so only one element of the top-level "objects"
 * array is held as a tree at a time. Each event updates a text tracker, then either moves a depth
 * counter or grows the current entry's tree, which goes to the entry callback as soon as it
 * closes. Callbacks run during the parse, so entries may already have been delivered when a later
 * syntax error turns up; the result is known only on return.
 */
#include "platform/core/scene_reader.h"

#include <unordered_set>

#include "platform/core/json_text.h"

namespace engine {

using nlohmann::json;

namespace {

// The SAX events of the whole file. Depth 1 is the top-level object, depth 2
// the "objects" array; an entry's own events build its tree.
class SceneSax {
public:
    SceneSax(std::string_view text, SceneStream& out, const std::function<void(json&)>& entry,
             const std::function<void()>& restart)
        : tracker_(text), out_(out), entry_(entry), restart_(restart) {}

    // Every event goes past the tracker first, so errors read as ParseJsonText's.
    bool null() { return Value(json(nullptr)); }
    bool boolean(bool v) { return Value(json(v)); }
    bool number_integer(json::number_integer_t v) { return Value(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return Value(json(v)); }
    bool string(std::string& v) { return Value(json(std::move(v))); }
    bool binary(json::binary_t& v) { return Value(json(json::binary_t(std::move(v)))); }

    bool start_object(std::size_t) {
        if (!tracker_.OnOpen(false)) return false;
        if (depth_ == 0) topIsObject_ = true;
        return Open(json::value_t::object);
    }
    bool end_object() { return tracker_.OnClose() && Close(); }
    bool start_array(std::size_t) {
        if (!tracker_.OnOpen(true)) return false;
        // The array itself gets no tree; its elements do. With {"objects":[5,{"a":[1]}]} depth_ is
        // 2 here, 5 goes straight to entry_, and {"a":[1]} is built in tree_ and handed over at
        // its closing brace.
        if (depth_ == 1 && atObjectsKey_) {
            objectsIsArray_ = true;
            ++depth_;
            return true;
        }
        return Open(json::value_t::array);
    }
    bool end_array() {
        tracker_.OnClose();
        if (depth_ == 2 && stack_.empty() && atObjectsKey_) {
            --depth_;
            return true;
        }
        return Close();
    }
    bool key(std::string& k) {
        tracker_.OnKey(k);
        if (depth_ == 1) {
            // A repeated key is listed once, at its first position.
            if (seenKeys_.insert(k).second) out_.keys.push_back(k);
            atObjectsKey_ = k == "objects";
            if (atObjectsKey_) {
                if (seenObjects_) restart_();  // a later value of a key replaces the earlier one
                seenObjects_ = true;
                // Shape is judged by the last "objects" value, so an earlier array doesn't count
                // if a later value is a number.
                objectsIsArray_ = false;
            }
            return true;
        }
        // Creates the member as null, or finds the existing one, so the last value of a duplicate
        // key wins.
        if (!stack_.empty()) slot_ = &(*stack_.back())[k];
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        tracker_.OnParseError(position, token, e);
        return false;
    }

    bool shaped() const { return topIsObject_ && seenObjects_ && objectsIsArray_; }
    const std::string& error() const { return tracker_.error(); }

private:
    bool InEntries() const { return depth_ == 2 && atObjectsKey_ && objectsIsArray_; }

    // A value inside an entry goes into its tree; an entry that is a plain value is an entry too.
    bool Value(json v) {
        tracker_.OnValue();
        if (!stack_.empty()) {
            Place(std::move(v));
        } else if (InEntries()) {
            entry_(v);
        }
        return true;
    }
    bool Open(json::value_t type) {
        if (!stack_.empty()) {
            stack_.push_back(Place(json(type)));
        } else if (InEntries()) {
            tree_ = json(type);
            stack_.push_back(&tree_);
        } else {
            ++depth_;  // the top-level object, or within a value of another top-level key
        }
        return true;
    }
    bool Close() {
        if (!stack_.empty()) {
            stack_.pop_back();
            // The outermost container of the entry has closed. The callback may modify or move
            // from tree_, since the next container entry assigns it afresh.
            if (stack_.empty()) entry_(tree_);
            return true;
        }
        --depth_;
        return true;
    }
    // Returns the stored value's address so that Open can push it. Growing an array may move its
    // elements, but by then no element is still open, so stack_ holds no pointer to them.
    json* Place(json v) {
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }

    JsonTextTracker tracker_;
    SceneStream& out_;
    const std::function<void(json&)>& entry_;
    const std::function<void()>& restart_;
    // Stays at 2 throughout an entry, where stack_ tracks the nesting instead.
    std::size_t depth_ = 0;
    bool topIsObject_ = false;
    bool atObjectsKey_ = false;
    bool seenObjects_ = false;
    bool objectsIsArray_ = false;
    std::unordered_set<std::string> seenKeys_;
    json tree_;
    std::vector<json*> stack_;
    // One slot is enough for all levels: after a nested value closes, its parent object must see a
    // new key before another value.
    json* slot_ = nullptr;
};

}  // namespace

SceneStream ReadSceneStream(std::string_view text, const std::function<void(json&)>& entry,
                            const std::function<void()>& restart) {
    SceneStream out;
    SceneSax sax(text, out, entry, restart);
    const bool ok = json::sax_parse(text, &sax);
    // Both are checked because a handler can stop the parse by returning false, and the tracker
    // can hold an error even when the parse ran through.
    if (!ok || !sax.error().empty()) out.syntaxError = sax.error().empty() ? "not valid JSON" : sax.error();
    out.shaped = out.syntaxError.empty() && sax.shaped();
    return out;
}

}  // namespace engine
