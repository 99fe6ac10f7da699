/*
 * Plays clips through OpenAL on a fixed pool of sources created up front. Install opens the
 * device, hands the output to the engine as a service and hooks the listener update into the
 * Render phase. Start gives a free or finished source a new id, and later calls find the voice by
 * that id, so an id whose source has been reused or stopped matches nothing. Sample data is
 * uploaded once per live clip and shared by its voices. During a pause new voices are set up but
 * wait, and SetPaused starts them when it ends.
 */
#include "platform/audio/openal/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/wav.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace engine {

namespace {

// An upper limit: Install keeps fewer when the device gives fewer.
constexpr int kVoices = 32;

// OpenAL's axes are right-handed (-Z ahead); the world's are left-handed (+Z ahead).
Vector3 ToAl(Vector3 v) { return {v.x, v.y, -v.z}; }

// Opens the default device. On a machine without sound (CI, a virtual display)
// the audio libraries complain on stderr; the game goes on silently instead.
ALCdevice* OpenDeviceQuietly() {
    // The last 0 keeps a level the user has already set.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only when the old stderr was saved, since it could not be restored otherwise. The
    // redirection holds for the whole process until the restore below.
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return device;
}

}  // namespace

struct OpenAlOutput::Impl {
    ALCdevice* device = nullptr;    // owned: closed in the destructor
    ALCcontext* context = nullptr;  // owned
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive.
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };
    // Keyed by address, which a new clip can take over once the old one is freed.
    std::map<const AudioClip*, Buffer> buffers;
    struct Voice {
        ALuint source = 0;
        VoiceId id = 0;        // 0: free
        bool waiting = false;  // started during the pause: plays when it ends
    };
    std::vector<Voice> voices;
    VoiceId nextId = 1;
    bool paused = false;
    Vector3 listener{0, 0, 0};

    // Free voices carry id 0, so a search for 0 must not match one of them.
    Voice* Find(VoiceId id) {
        for (Voice& v : voices)
            if (v.id == id && id != 0) return &v;
        return nullptr;
    }
    bool Sounding(const Voice& v) const {
        // OpenAL does not yet report a waiting voice as playing; without this Start would take its
        // source away.
        if (v.waiting) return true;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        const auto* pcm = dynamic_cast<const PcmClip*>(clip.get());
        if (!pcm || pcm->samples.empty()) return 0;
        auto it = buffers.find(clip.get());
        // An entry left by a freed clip locks to null and does not match, so a new clip at the
        // same address gets its own samples.
        if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.id;
        if (it != buffers.end()) alDeleteBuffers(1, &it->second.id);
        ALuint id = 0;
        alGenBuffers(1, &id);
        // OpenAL copies the samples, so the buffer does not depend on the clip's memory
        // afterwards.
        alBufferData(id, pcm->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm->samples.data(),
                     static_cast<ALsizei>(pcm->samples.size() * sizeof(std::int16_t)), pcm->sampleRate);
        buffers[clip.get()] = Buffer{clip, id};
        return id;
    }
    void Apply(const Voice& v, const VoiceSettings& s) const {
        alSourcef(v.source, AL_GAIN, s.volume);
        alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        // Blend 0 sounds at the listener (no direction), 1 at the source.
        const Vector3 at = ToAl(listener + (s.position - listener) * s.spatialBlend);
        // With the listener at x = 2, the source at x = 10 and blend 0.25, the sound is placed at
        // x = 4. Lower blends thus weaken the distance falloff as well as the direction.
        alSource3f(v.source, AL_POSITION, at.x, at.y, at.z);
    }
};

OpenAlOutput::OpenAlOutput() : impl_(std::make_unique<Impl>()) {}

OpenAlOutput* OpenAlOutput::Install(Engine& engine) {
    ALCdevice* device = OpenDeviceQuietly();
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlOutput> output(new OpenAlOutput());
    Impl& impl = *output->impl_;
    impl.device = device;
    impl.context = context;
    for (int i = 0; i < kVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // The first source refused ends the loop, and the pool is what was created so far.
        if (alGetError() != AL_NO_ERROR) break;
        // Under OpenAL's default distance model a sound has full gain up to 2 units away and half
        // at 4.
        alSourcef(source, AL_REFERENCE_DISTANCE, 2.0f);
        impl.voices.push_back({source, 0, false});
    }
    // The pause may have been set before there was an output.
    impl.paused = AudioSource::pause();
    OpenAlOutput& ref = engine.AddService(std::move(output));
    engine.AddPhaseHook(FramePhase::Render, [&ref] { ref.UpdateListener(); });
    // Sounds started before the first Render phase already need the listener's place and volume.
    ref.UpdateListener();
    return &ref;
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source.
// The context must stay current for these calls, so it is released after them and the device is
// closed last.
OpenAlOutput::~OpenAlOutput() {
    for (auto& v : impl_->voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, buffer] : impl_->buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

AudioOutput::VoiceId OpenAlOutput::Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) {
    const ALuint buffer = impl_->BufferFor(clip);
    if (!buffer) return 0;
    Impl::Voice* free = nullptr;
    for (Impl::Voice& v : impl_->voices)
        if (v.id == 0 || !impl_->Sounding(v)) {
            free = &v;
            break;
        }
    if (!free) return 0;  // every voice busy: the new sound is dropped
    // OpenAL does not allow a new buffer on a source that is playing or paused.
    alSourceStop(free->source);
    alSourcei(free->source, AL_BUFFER, static_cast<ALint>(buffer));
    free->id = impl_->nextId++;
    impl_->Apply(*free, settings);
    free->waiting = impl_->paused;
    if (!impl_->paused) alSourcePlay(free->source);
    return free->id;
}

void OpenAlOutput::Update(VoiceId voice, const VoiceSettings& settings) {
    if (Impl::Voice* v = impl_->Find(voice)) impl_->Apply(*v, settings);
}

void OpenAlOutput::Stop(VoiceId voice) {
    if (Impl::Voice* v = impl_->Find(voice)) {
        alSourceStop(v->source);
        v->id = 0;
        v->waiting = false;
    }
}

bool OpenAlOutput::IsPlaying(VoiceId voice) const {
    const Impl::Voice* v = impl_->Find(voice);
    return v && impl_->Sounding(*v);
}

void OpenAlOutput::SetPaused(bool paused) {
    if (paused == impl_->paused) return;
    impl_->paused = paused;
    for (Impl::Voice& v : impl_->voices) {
        if (v.id == 0) continue;
        if (paused) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // Finished sources are left alone; only those paused here are resumed later.
            if (state == AL_PLAYING) alSourcePause(v.source);
        } else {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // A paused source goes on from where it was and a waiting one begins at its start.
            // Playing a stopped source would repeat a sound that had already ended.
            if (state == AL_PAUSED || v.waiting) alSourcePlay(v.source);
            v.waiting = false;
        }
    }
}

void OpenAlOutput::UpdateListener() {
    // The listener's gain scales every source at once, so Apply leaves the global volume out. It
    // is set before the camera check to take effect without a camera too.
    alListenerf(AL_GAIN, AudioListener::volume());
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Transform& t = camera->transform();
    // Kept in world axes for the blend in Apply, which converts to OpenAL's axes afterwards.
    impl_->listener = t.position();
    const Vector3 p = ToAl(t.position()), f = ToAl(t.forward()), u = ToAl(t.up());
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    // OpenAL expects the forward vector first, then up.
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace engine
