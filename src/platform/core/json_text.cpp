/*
 * Parses JSON text through a SAX handler that builds the tree and tracks the position in it at the
 * same time. ParseJsonText drives TrackingSax, which passes each event to nlohmann's builder and
 * to a JsonTextTracker. The tracker keeps one frame per open object or array, and from those
 * frames it makes the key path that ends an error message.
 */
#include "platform/core/json_text.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"

namespace engine {

namespace {

using nlohmann::json;

// nlohmann's own tree builder, with the key path and the depth kept alongside.
class TrackingSax : public nlohmann::detail::json_sax_dom_parser<json> {
    using Base = nlohmann::detail::json_sax_dom_parser<json>;

public:
    // The false keeps the base from throwing, so errors arrive through parse_error. The tracker
    // holds only a view, so the text must outlive the parse.
    TrackingSax(json& result, std::string_view text) : Base(result, false), tracker_(text) {}

    bool null() { return tracker_.OnValue(Base::null()); }
    bool boolean(bool v) { return tracker_.OnValue(Base::boolean(v)); }
    bool number_integer(json::number_integer_t v) { return tracker_.OnValue(Base::number_integer(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return tracker_.OnValue(Base::number_unsigned(v)); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return tracker_.OnValue(Base::number_float(v, s)); }
    bool string(json::string_t& v) { return tracker_.OnValue(Base::string(v)); }
    bool binary(json::binary_t& v) { return tracker_.OnValue(Base::binary(v)); }
    // The depth check comes first: a refused container is never built, and the false result ends
    // the parse.
    bool start_object(std::size_t n) { return tracker_.OnOpen(false) && Base::start_object(n); }
    bool start_array(std::size_t n) { return tracker_.OnOpen(true) && Base::start_array(n); }
    bool end_object() { return tracker_.OnClose(Base::end_object()); }
    bool end_array() { return tracker_.OnClose(Base::end_array()); }
    bool key(json::string_t& k) {
        tracker_.OnKey(k);
        return Base::key(k);
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        tracker_.OnParseError(position, token, e);
        return Base::parse_error(position, token, e);
    }

    const std::string& error() const { return tracker_.error(); }

private:
    JsonTextTracker tracker_;
};

}  // namespace

void JsonTextTracker::OnParseError(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    // The first error is kept; later ones do not overwrite it.
    if (!error_.empty()) return;
    std::string what = e.what();
    const auto at = what.find("line ");
    if (at != std::string::npos) what = what.substr(at);  // syntax errors carry their own place
    else if (e.id == 406)  // the place of the token's start
        what = Place(position - std::min(position, token.size())) + ": number out of range: '" +
               CutForMessage(token, 40) + "'";
    else what = Place(position) + ": " + what;
    error_ = what + Path();
}

bool JsonTextTracker::OnValue(bool ok) {
    // The index names the element being read, not the last one finished: after two values of an
    // array it is 2, so an error in the third reads [2].
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return ok;
}

bool JsonTextTracker::OnOpen(bool array) {
    // With 512 containers open, the next one is refused.
    if (frames_.size() >= kMaxJsonDepth) {
        error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" + Path();
        return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
}

bool JsonTextTracker::OnClose(bool ok) {
    // The closed container's own frame goes first; the container then counts as one finished value
    // of its parent.
    frames_.pop_back();
    return OnValue(ok);
}

std::string JsonTextTracker::Place(std::size_t position) const {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < position && i < text_.size(); ++i) {
        if (text_[i] == '\n') line += 1, column = 1;
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonTextTracker::Path() const {
    std::string path;
    // Frames run from the outermost in. An object at key "a", an array at index 1 and an object at
    // key "b" give a[1].b.
    for (const Frame& f : frames_) {
        if (f.array) path += "[" + std::to_string(f.index) + "]";
        else path += (path.empty() ? "" : ".") + CutForMessage(f.key, 60);
    }
    return path.empty() ? "" : " (at " + CutForMessage(path, kMessagePartLimit) + ")";
}

std::optional<json> ParseJsonText(std::string_view text, std::string& error) {
    json result;
    TrackingSax sax(result, text);
    const bool ok = json::sax_parse(text, &sax);
    // A stop by the tracker leaves its own message; the general text covers a failure that left
    // none.
    if (ok && sax.error().empty()) return result;
    error = sax.error().empty() ? "not valid JSON" : sax.error();
    return std::nullopt;
}

}  // namespace engine
