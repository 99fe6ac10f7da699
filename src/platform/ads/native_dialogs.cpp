/*
 * Queues modal dialogs and reports the chosen answer. ShowRateUs and ShowMessage both fill a
 * NativeDialog and hand it to Show, which logs it, numbers it and appends it; Answer takes the
 * front one off, which brings the next forward.
 */
#include "platform/ads/native_dialogs.h"

#include <memory>

#include "platform/ads/request_log.h"
#include "platform/net/browser.h"

namespace engine {

NativeDialogs& NativeDialogs::Of(Engine& engine) {
    if (auto* dialogs = engine.FindService<NativeDialogs>()) return *dialogs;
    return engine.AddService(std::make_unique<NativeDialogs>());
}

NativeDialogs& NativeDialogs::Current() { return Of(Engine::Current()); }

void NativeDialogs::ShowRateUs(const std::string& title, const std::string& message, const std::string& rate,
                               const std::string& later, const std::string& decline, const std::string& link,
                               std::function<void(DialogAnswer)> answered) {
    NativeDialog dialog{title, message, {}, link, std::move(answered)};
    // The order here is the order of the buttons. Leaving one out shifts those after it: with an
    // empty later caption, index 1 answers Declined.
    for (const auto& [caption, answer] : {std::pair{rate, DialogAnswer::Rated}, std::pair{later, DialogAnswer::Remind},
                                          std::pair{decline, DialogAnswer::Declined}})
        if (!caption.empty()) dialog.buttons.emplace_back(caption, answer);
    Show(std::move(dialog));
}

void NativeDialogs::ShowMessage(const std::string& title, const std::string& message,
                                std::function<void(DialogAnswer)> answered) {
    Show(NativeDialog{title, message, {{"OK", DialogAnswer::Ok}}, "", std::move(answered)});
}

void NativeDialogs::Show(NativeDialog dialog) {
    RequestLog::Current().Record({"dialog", dialog.title, dialog.message});
    // Counting up before use makes the first serial 1, so 0 can mean no dialog.
    dialog.serial = ++serial_;
    dialogs_.push_back(std::move(dialog));
}

void NativeDialogs::Answer(std::size_t index) {
    if (dialogs_.empty() || index >= dialogs_.front().buttons.size()) return;
    // The dialog leaves the queue before its callback runs, so the callback may queue another one,
    // and showing() already gives the next.
    NativeDialog dialog = std::move(dialogs_.front());
    dialogs_.pop_front();
    const DialogAnswer answer = dialog.buttons[index].second;
    if (answer == DialogAnswer::Rated && !dialog.link.empty()) Browser::OpenURL(dialog.link);
    if (dialog.answered) dialog.answered(answer);
}

}  // namespace engine
