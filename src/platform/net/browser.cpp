/*
 * Checks an address, then either records it in the request log or hands it to the system's
 * browser, depending on the service's mode. Game code enters through the static call, which finds
 * or creates the engine's one service; a refused address reaches neither the log of requests nor a
 * process. Outside the browser build, launching looks up the opener on the PATH and starts it
 * detached through two forks. The query helpers at the end keep no state and build addresses that
 * can pass the check.
 */
#include "platform/net/browser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ads/request_log.h"
#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace engine {

namespace {

constexpr std::string_view kOpenableSchemes[] = {"http://", "https://", "amzn://"};
constexpr std::size_t kShownUrlLength = 200;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as the log shows it: control bytes replaced, long ones cut.
std::string Shown(std::string_view url) {
    std::string shown(url.substr(0, kShownUrlLength));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    // The original length decides, since the copy is already cut: 250 bytes become 200 plus the
    // dots, while exactly 200 stay as they are.
    return url.size() > kShownUrlLength ? shown + "..." : shown;
}

#ifndef __EMSCRIPTEN__
// Returns the first executable match in PATH order, or nothing when PATH is unset. It runs before
// the fork because it allocates.
std::optional<std::filesystem::path> FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // An empty entry traditionally means the current directory; skipping it keeps the lookup
        // from depending on where the program was started.
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}
#endif

}  // namespace

Browser& Browser::Of(Engine& engine) {
    if (auto* browser = engine.FindService<Browser>()) return *browser;
    return engine.AddService(std::make_unique<Browser>());
}

bool Browser::OpenURL(std::string_view url) { return Of(Engine::Current()).Open(url); }

bool Browser::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogError("Browser: refused to open '" + Shown(url) +
                        "': only http, https and amzn addresses without spaces are opened");
        return false;
    }
    // A view need not end in a null byte, which the launch needs for its C strings.
    const std::string address(url);
    if (mode_ == Mode::Record) {
        RequestLog::Current().Record({"browser", "OpenURL", address});
        return true;
    }
    return Launch(address);
}

#ifdef __EMSCRIPTEN__
// The page opens the address in a new tab, cut off from this one. The address
// passed IsOpenableUrl and goes to the browser as a string, never as code.
bool Browser::Launch(const std::string& url) {
    // A noopener window reports null even when it opens, so there is nothing to check.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    Debug::Log("Browser: opening " + url);
    return true;
}
#else
// Two forks, so the browser is nobody's child here and leaves no zombie; the
// middle child exits at once. Only exec and _exit run after the forks.
bool Browser::Launch(const std::string& url) {
    const auto opener = FindOnPath("xdg-open");
    if (!opener) {
        Debug::LogError("Browser: cannot open '" + Shown(url) + "': xdg-open was not found on the PATH");
        return false;
    }
    // These strings and the argument array are built before forking and must outlive it:
    // allocating in a forked child can deadlock if another thread held the heap's lock.
    const std::string program = opener->string();
    std::string name = "xdg-open";
    std::string argument = url;
    char* argv[] = {name.data(), argument.data(), nullptr};

    const pid_t child = ::fork();
    if (child < 0) {
        Debug::LogError("Browser: cannot open '" + Shown(url) + "': the process could not be started");
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execve(program.c_str(), argv, environ);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Reaps the middle child, retrying when a signal interrupts the wait. Its exit code tells only
    // whether the second fork worked; a failed exec ends the grandchild with 127, which is not
    // seen here.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Debug::LogError("Browser: cannot open '" + Shown(url) + "': the process could not be started");
        return false;
    }
    Debug::Log("Browser: opening " + url);
    return true;
}
#endif

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    bool schemeKnown = false;
    for (std::string_view scheme : kOpenableSchemes)
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) schemeKnown = true;
    if (!schemeKnown) return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

// Works byte by byte, so a space becomes %20 and a two-byte UTF-8 character becomes two escapes.
std::string EscapeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            // High four bits first, then the low four: '/' is 0x2F and gives %2F.
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0f];
        }
    }
    return escaped;
}

std::string UrlWithQuery(std::string_view base, const std::vector<std::pair<std::string, std::string>>& query) {
    std::string url(base);
    // A base that already has a query is extended: "a?x=1" with y=2 gives "a?x=1&y=2". With no
    // pairs the base comes back unchanged.
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : query) {
        url += separator;
        url += EscapeQueryValue(key) + "=" + EscapeQueryValue(value);
        separator = '&';
    }
    return url;
}

}  // namespace engine
