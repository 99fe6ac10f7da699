/*
 * Simulates ad networks inside the engine, with the outcome of each load and show taken from
 * ServiceSettings. Load makes a network and format pair ready, and Show uses that readiness up,
 * stops game time and audio, and keeps the ad as the single covering one. Close or the per-frame
 * Tick leads to End, which restores time and audio and then reports to the caller. Banners are
 * kept apart by slot and pause nothing.
 */
#include "platform/ads/ad_networks.h"

#include <algorithm>
#include <memory>

#include "platform/ads/request_log.h"
#include "platform/audio/audio_source.h"

namespace engine {

namespace {

std::string Describe(std::string_view network, AdFormat format) {
    return std::string(network) + " " + std::string(ToString(format));
}

}  // namespace

// Created on first use and then owned by the engine as a service, so later calls get the same
// object.
AdNetworks& AdNetworks::Of(Engine& engine) {
    if (auto* networks = engine.FindService<AdNetworks>()) return *networks;
    return engine.AddService(std::make_unique<AdNetworks>(engine));
}

AdNetworks& AdNetworks::Current() { return Of(Engine::Current()); }

AdNetworks::AdNetworks(Engine& engine) : engine_(engine) {
    // The hook holds a bare this, so the object has to live as long as the engine runs the hook.
    engine_.AddPhaseHook(FramePhase::Input, [this] { Tick(); });
}

void AdNetworks::Initialise(std::string_view network, std::string_view key) {
    // An empty key marks the network as not initialised, even if an earlier call had a key. The
    // key itself is neither stored nor logged.
    initialised_[std::string(network)] = !key.empty();
    RequestLog::Current().Record({"ad-network", std::string(network), key.empty() ? "no key" : "initialised"});
}

bool AdNetworks::IsInitialised(std::string_view network) const {
    const auto it = initialised_.find(network);
    return it != initialised_.end() && it->second;
}

void AdNetworks::Load(std::string_view network, AdFormat format, const AdLoadCallbacks& callbacks) {
    // Only NotLoaded fails here; an ad set to FailsToShow loads normally and fails later in Show.
    const bool fills = ServiceSettings::Of(engine_).OutcomeOf(network, format) != AdOutcome::NotLoaded;
    // Written before the callbacks, which run inside this call, so a loaded callback can call Show
    // at once.
    ready_[{std::string(network), format}] = fills;
    if (fills) {
        if (callbacks.loaded) callbacks.loaded();
    } else if (callbacks.failed) {
        callbacks.failed("No fill");
    }
}

bool AdNetworks::IsReady(std::string_view network, AdFormat format) const {
    const auto it = ready_.find({std::string(network), format});
    return it != ready_.end() && it->second;
}

ShowResult AdNetworks::Show(std::string_view network, AdFormat format, std::string_view placement,
                            std::function<void(AdEnd)> ended) {
    if (!IsReady(network, format)) return ShowResult::NotReady;
    // One load pays for one attempt: the readiness is gone even if the ad then fails to show. In
    // both failing cases the ended callback is not called, and the caller learns of it from the
    // result.
    ready_[{std::string(network), format}] = false;
    const ServiceSettings& settings = ServiceSettings::Of(engine_);
    const AdOutcome outcome = settings.OutcomeOf(network, format);
    if (outcome == AdOutcome::FailsToShow) {
        RequestLog::Current().Record({"ad-network", Describe(network, format), "failed to show"});
        return ShowResult::FailedToShow;
    }
    // Has to come before the state is saved below. The first ad set the time scale to 0; saving
    // that instead of the game's own value would leave the game frozen after the second ad.
    if (covering_) End();  // a second full-screen ad replaces the first
    const bool video = format == AdFormat::Rewarded;
    // The timings are copied from the settings, so a later change there does not affect an ad
    // already on screen.
    covering_ = CoveringAd{std::string(network), format, std::string(placement), outcome, Now(),
                           settings.values().adCloseSeconds, video ? settings.values().rewardedVideoSeconds : 0.0f,
                           std::move(ended)};
    pausedTimeScale_ = engine_.time().timeScale;
    pausedAudio_ = AudioSource::pause();
    engine_.time().timeScale = 0;
    AudioSource::SetPause(true);
    RequestLog::Current().Record({"ad-network", Describe(network, format), "shown"});
    return ShowResult::Shown;
}

void AdNetworks::ShowBanner(const std::string& slot, ShownBanner banner) {
    // Logged first, because the next line moves the banner's contents away.
    RequestLog::Current().Record({"ad-network", banner.network + " banner", "shown in " + slot});
    banners_[slot] = std::move(banner);
}

void AdNetworks::HideBanner(const std::string& slot) { banners_.erase(slot); }

bool AdNetworks::CanClose() const {
    if (!covering_) return false;
    const float waited = static_cast<float>(Now() - covering_->shownAt);
    // A rewarded video can be closed early too (skipped, no reward).
    return waited >= covering_->closeAfter;
}

// Zero for formats other than rewarded, which are stored with no video length.
float AdNetworks::VideoSecondsLeft() const {
    if (!covering_) return 0;
    return std::max(0.0f, covering_->videoSeconds - static_cast<float>(Now() - covering_->shownAt));
}

void AdNetworks::Close() {
    if (CanClose()) End();
}

// With closing allowed after 5 seconds and a 30 second video, the outcome Closed ends the ad at 5
// and any other outcome at 30. With autoClose_ off, this leaves the ad to Close.
void AdNetworks::Tick() {
    if (!covering_ || !autoClose_ || !CanClose()) return;
    // Nobody to press the button: the viewer closes early only when the outcome says so.
    if (covering_->outcome != AdOutcome::Closed && VideoSecondsLeft() > 0) return;
    End();
}

// Needs a covering ad, which its callers check. The ad is moved out and the game's state restored
// before the callback runs, so a callback that shows another ad finds the place free and saves the
// right time scale.
void AdNetworks::End() {
    CoveringAd ad = std::move(*covering_);
    covering_.reset();
    engine_.time().timeScale = pausedTimeScale_;
    AudioSource::SetPause(pausedAudio_);
    // Formats other than rewarded count as finished whenever they close. The small tolerance keeps
    // rounding from turning a fully watched video into an early close.
    const bool finished = ad.format != AdFormat::Rewarded || Now() - ad.shownAt >= ad.videoSeconds - 1e-6;
    RequestLog::Current().Record({"ad-network", Describe(ad.network, ad.format),
                                  ad.format == AdFormat::Rewarded ? (finished ? "rewarded" : "closed early, no reward")
                                                                  : "closed"});
    if (ad.ended) ad.ended(finished ? AdEnd::Finished : AdEnd::Closed);
}

// Unscaled, because a shown ad sets the time scale to 0 and scaled time would never reach the
// closing delay.
double AdNetworks::Now() const { return engine_.time().unscaledTime; }

}  // namespace engine
