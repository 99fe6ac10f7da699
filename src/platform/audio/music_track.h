#pragma once
// One piece of music at a time. The AudioSource on a MusicTrack's object plays
// while that track is the one enabled last; an earlier track (the menus'
// music, kept across scenes) stops meanwhile and starts again when the later
// one goes (its scene unloads).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace engine {

class MusicTracks;

class MusicTrack : public Component {
public:
    static void Bind(TypeBuilder<MusicTrack>&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPlaying(bool playing) const;
    MusicTracks* tracks_ = nullptr;
};

// The live tracks of one engine, in the order they were enabled.
class MusicTracks : public EngineService {
public:
    static MusicTracks& Of(Engine& engine);
    const MusicTrack* Playing() const { return line_.empty() ? nullptr : line_.back(); }

private:
    friend class MusicTrack;
    std::vector<MusicTrack*> line_;
};

}  // namespace engine
