/*
 * Keeps the enabled tracks of an engine in a line whose last entry is the one that plays. Enabling
 * a track stops the last one and appends the new; disabling removes it from wherever it stands
 * and, if it was last, starts the one before it.
 */
#include "platform/audio/music_track.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace engine {

MusicTracks& MusicTracks::Of(Engine& engine) {
    if (auto* existing = engine.FindService<MusicTracks>()) return *existing;
    return engine.AddService(std::make_unique<MusicTracks>());
}

void MusicTrack::OnEnable() {
    tracks_ = &MusicTracks::Of(Engine::Current());
    if (!tracks_->line_.empty()) tracks_->line_.back()->SetPlaying(false);
    tracks_->line_.push_back(this);
    SetPlaying(true);
}

// The engine's services outlive its objects, so the line is still there.
void MusicTrack::OnDisable() {
    if (!tracks_) return;
    auto& line = tracks_->line_;
    // Must be read before the erase, which changes who is last.
    const bool wasPlaying = !line.empty() && line.back() == this;
    line.erase(std::remove(line.begin(), line.end(), this), line.end());
    if (wasPlaying && !line.empty()) line.back()->SetPlaying(true);
    tracks_ = nullptr;
}

void MusicTrack::SetPlaying(bool playing) const {
    AudioSource* source = gameObject().GetComponent<AudioSource>();
    // Play on a source that is already playing would restart its clip.
    if (!source || playing == source->isPlaying()) return;
    if (playing) source->Play();
    else source->Stop();
}

}  // namespace engine
