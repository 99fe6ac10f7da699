#pragma once
// The native pop-up plugin's dialogs as in-game modal dialogs: a rate-us
// dialog (rate, later and decline buttons, the app's store link) and a message
// dialog (one OK button). One shows at a time, later ones wait in order. The
// window draws the front dialog and its buttons call Answer; a press outside it
// does nothing. "Rate" opens the store link through the browser service.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

enum class DialogAnswer { Rated, Remind, Declined, Ok };

struct NativeDialog {
    std::string title;
    std::string message;
    std::vector<std::pair<std::string, DialogAnswer>> buttons;  // caption and what pressing it answers
    std::string link;  // opened when the answer is Rated
    std::function<void(DialogAnswer)> answered;
    std::uint64_t serial = 0;  // tells dialogs apart (the window rebuilds its widgets on a new one)
};

class NativeDialogs : public EngineService {
public:
    static NativeDialogs& Of(Engine& engine);
    static NativeDialogs& Current();

    // Buttons with an empty caption are left out.
    void ShowRateUs(const std::string& title, const std::string& message, const std::string& rate,
                    const std::string& later, const std::string& decline, const std::string& link,
                    std::function<void(DialogAnswer)> answered);
    void ShowMessage(const std::string& title, const std::string& message, std::function<void(DialogAnswer)> answered);

    // The dialog in front, or nullptr.
    const NativeDialog* showing() const { return dialogs_.empty() ? nullptr : &dialogs_.front(); }
    // Presses button `index` of the front dialog (nothing when there is no such button).
    void Answer(std::size_t index);

private:
    void Show(NativeDialog dialog);
    std::deque<NativeDialog> dialogs_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
