#include "platform/ads/service_settings.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Read in both directions, by Parse and by Name. A new enum value needs an entry here, or it
// prints as "?" and can't be parsed.
constexpr std::pair<AdFormat, std::string_view> kFormats[] = {
    {AdFormat::Interstitial, "interstitial"}, {AdFormat::Rewarded, "rewarded"}, {AdFormat::Banner, "banner"}};
constexpr std::pair<AdOutcome, std::string_view> kOutcomes[] = {
    {AdOutcome::Loaded, "loaded"},   {AdOutcome::NotLoaded, "not_loaded"}, {AdOutcome::FailsToShow, "fails_to_show"},
    {AdOutcome::Closed, "closed"},   {AdOutcome::Rewarded, "rewarded"}};

// The match is exact, including case: "Loaded" finds nothing.
template <class E, std::size_t N>
std::optional<E> Parse(const std::pair<E, std::string_view> (&table)[N], std::string_view text) {
    for (const auto& [value, name] : table)
        if (name == text) return value;
    return std::nullopt;
}

template <class E, std::size_t N>
std::string_view Name(const std::pair<E, std::string_view> (&table)[N], E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return "?";
}

std::string Choices() {
    std::string text;
    for (const auto& [v, name] : kOutcomes) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// Reads one field of the settings object into `out`; a wrong type is reported.
template <class T>
void ReadField(const nlohmann::json& root, const char* key, T& out, const std::string& file, Log& log) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    try {
        // The conversion throws before the assignment takes place, so after a wrong type the field
        // still holds its default.
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        log.Error(file + ": field \"" + key + "\" has the wrong type (" + it->type_name() + ")");
    }
}

// A bad entry is reported with its path, such as ads.admob.banner, and skipped; the entries after
// it are still read.
void ReadAdOutcomes(const nlohmann::json& ads, ServiceSettingsValues& values, const std::string& file, Log& log) {
    if (!ads.is_object()) {
        log.Error(file + ": field \"ads\" must be an object of networks");
        return;
    }
    for (const auto& [network, formats] : ads.items()) {
        const std::string where = file + ": ads." + network;
        if (!IsAdNetwork(network)) {
            log.Error(where + ": not an ad network (admob, facebook, ironsource, applovin, video)");
            continue;
        }
        if (!formats.is_object()) {
            log.Error(where + ": must be an object of formats");
            continue;
        }
        for (const auto& [formatName, outcomeValue] : formats.items()) {
            const auto format = ParseAdFormat(formatName);
            // The type is checked first because get would throw on a number or null, and nothing
            // here catches that. Such a value ends up as a missing outcome and is reported below.
            const auto outcome = outcomeValue.is_string() ? ParseAdOutcome(outcomeValue.get<std::string>()) : std::nullopt;
            if (!format) log.Error(where + "." + formatName + ": not a format (interstitial, rewarded, banner)");
            else if (!outcome) log.Error(where + "." + formatName + ": the outcome must be one of " + Choices());
            else values.adOutcomes[{network, *format}] = *outcome;
        }
    }
}

}  // namespace

std::string_view ToString(AdFormat format) { return Name(kFormats, format); }
std::string_view ToString(AdOutcome outcome) { return Name(kOutcomes, outcome); }
std::optional<AdFormat> ParseAdFormat(std::string_view text) { return Parse(kFormats, text); }
std::optional<AdOutcome> ParseAdOutcome(std::string_view text) { return Parse(kOutcomes, text); }

bool IsAdNetwork(std::string_view name) {
    return std::find(std::begin(kAdNetworks), std::end(kAdNetworks), name) != std::end(kAdNetworks);
}

ServiceSettings& ServiceSettings::Of(Engine& engine) {
    if (auto* settings = engine.FindService<ServiceSettings>()) return *settings;
    auto settings = std::make_unique<ServiceSettings>();
    // An engine without a data folder runs on the defaults and reports nothing.
    if (!engine.config().dataDir.empty())
        settings->values_ = Read(engine.config().dataDir / kServicesFile, engine.log());
    return engine.AddService(std::move(settings));
}

ServiceSettings& ServiceSettings::Current() { return Of(Engine::Current()); }

ServiceSettingsValues ServiceSettings::Read(const std::filesystem::path& file, Log& log) {
    ServiceSettingsValues values;
    std::error_code ec;
    // With the error code this doesn't throw; a path that can't be examined counts as missing.
    if (!std::filesystem::exists(file, ec)) return values;
    const std::string name = file.string();
    std::ifstream in(file);
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check reports together with a root that isn't an object.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log.Error(name + ": not a JSON object; the service settings keep their defaults");
        return values;
    }
    if (const auto ads = root.find("ads"); ads != root.end()) ReadAdOutcomes(*ads, values, name, log);
    ReadField(root, "adIds", values.adIds, name, log);
    ReadField(root, "adCloseSeconds", values.adCloseSeconds, name, log);
    ReadField(root, "rewardedVideoSeconds", values.rewardedVideoSeconds, name, log);
    ReadField(root, "analyticsEndpoint", values.analyticsEndpoint, name, log);
    ReadField(root, "moreAppsUrl", values.moreAppsUrl, name, log);
    ReadField(root, "privacyPolicyUrl", values.privacyPolicyUrl, name, log);
    ReadField(root, "installedApps", values.installedApps, name, log);
    ReadField(root, "internet", values.internet, name, log);
    ReadField(root, "webConnectTimeoutSeconds", values.webConnectTimeoutSeconds, name, log);
    ReadField(root, "webTimeoutSeconds", values.webTimeoutSeconds, name, log);
    // Clamped after all fields are read and without a message: an adCloseSeconds of 9 becomes 5
    // and -1 becomes 0. The two web limits stay at 0.1 or more, so neither can be zero.
    values.webConnectTimeoutSeconds = std::clamp(values.webConnectTimeoutSeconds, 0.1f, 60.0f);
    values.webTimeoutSeconds = std::clamp(values.webTimeoutSeconds, 0.1f, 300.0f);
    values.adCloseSeconds = std::clamp(values.adCloseSeconds, 0.0f, 5.0f);
    values.rewardedVideoSeconds = std::clamp(values.rewardedVideoSeconds, 0.0f, 60.0f);
    return values;
}

AdOutcome ServiceSettings::OutcomeOf(std::string_view network, AdFormat format) const {
    const auto it = values_.adOutcomes.find({std::string(network), format});
    return it == values_.adOutcomes.end() ? AdOutcome::NotLoaded : it->second;
}

void ServiceSettings::SetOutcome(std::string_view network, AdFormat format, AdOutcome outcome) {
    values_.adOutcomes[{std::string(network), format}] = outcome;
}

// Splits at the first '=' and then at the first '.' before it: "facebook.interstitial=not_loaded"
// gives facebook, interstitial and not_loaded. Without an '=' the outcome stays empty and the
// option is refused.
bool ServiceSettings::ApplyAdOption(std::string_view option, std::string& error) {
    const auto eq = option.find('=');
    const std::string_view target = option.substr(0, eq);
    const auto outcome = eq == std::string_view::npos ? std::nullopt : ParseAdOutcome(option.substr(eq + 1));
    const auto dot = target.find('.');
    const std::string_view network = target.substr(0, dot);
    const auto format = dot == std::string_view::npos ? std::nullopt : ParseAdFormat(target.substr(dot + 1));
    // A dot followed by an unknown format has to fail here; otherwise "admob.foo=loaded" would
    // pass for an option without a format and set all of them. Nothing has been changed when this
    // returns false.
    if (!outcome || !IsAdNetwork(network) || (dot != std::string_view::npos && !format)) {
        error = "--ad needs NETWORK[.FORMAT]=OUTCOME (networks admob, facebook, ironsource, applovin, video; "
                "formats interstitial, rewarded, banner; outcomes " + Choices() + "), got '" + std::string(option) + "'";
        return false;
    }
    if (format) {
        SetOutcome(network, *format, *outcome);
    } else {
        for (const auto& [f, name] : kFormats) SetOutcome(network, f, *outcome);
    }
    return true;
}

}  // namespace engine
