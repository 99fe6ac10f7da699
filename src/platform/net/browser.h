#pragma once
// Opening a web or store address in the system's browser.
//
// Only http, https and the Amazon app-store scheme (amzn) are opened; anything
// else is refused with an error on the log. By default the service only
// records each address in the RequestLog (service "browser"): that is what the
// headless runner and the tests see. The desktop front end switches it to
// Mode::Launch, which starts xdg-open with the address as its one argument,
// without a shell.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Browser : public EngineService {
public:
    enum class Mode { Record, Launch };

    // The engine's browser, made (recording) on first use.
    static Browser& Of(Engine& engine);
    // Game code's entry point: the running engine's browser opens `url`.
    static bool OpenURL(std::string_view url);

    Mode mode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }

    // True when the address was accepted: recorded, or handed to the browser.
    bool Open(std::string_view url);

private:
    bool Launch(const std::string& url);
    Mode mode_ = Mode::Record;
};

// http://, https:// or amzn:// followed by at least one character, with no
// spaces or control characters, at most kMaxUrlLength bytes.
bool IsOpenableUrl(std::string_view url);
inline constexpr std::size_t kMaxUrlLength = 2048;

// Percent-encodes every byte but the unreserved ones (letters, digits, - . _ ~).
std::string EscapeQueryValue(std::string_view value);
// `base` followed by "?key=value&..." with keys and values escaped.
std::string UrlWithQuery(std::string_view base, const std::vector<std::pair<std::string, std::string>>& query);

}  // namespace engine
