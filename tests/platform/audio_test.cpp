// Sound clips from WAV and Ogg Vorbis files (the shipped sounds' encoded
// twins), and what sources ask of the sound device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine_fixture.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/music_track.h"
#include "platform/audio/ogg_vorbis.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/wav.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

// A RIFF/WAVE file: a format chunk and a data chunk with `data` as it is.
std::vector<std::uint8_t> Wav(int channels, int rate, int bits, std::vector<std::uint8_t> data, int format = 1) {
    // Nothing is checked here, so a test can ask for headers that the parser must refuse, such as
    // 24 bits or six channels. The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format
    // chunk and 8 for the data chunk's tag and size.
    std::vector<std::uint8_t> b;
    // Copies exactly four characters without the terminator, so a tag may not be shorter than
    // that.
    const auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const auto u32 = [&](std::uint32_t v) {
        // Low byte first whatever the host's byte order: 8000 is 0x1f40 and goes out as 40 1f 00
        // 00.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    tag("RIFF");
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header make 36, then the samples.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<std::uint32_t>(format));
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 8000 gives 32000 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint32_t>(channels * bits / 8));
    u16(static_cast<std::uint32_t>(bits));
    tag("data");
    u32(static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(Wav, ReadsPcmSamplesAndTheLength) {
    std::string error;
    // 16-bit stereo: two frames, little-endian samples.
    const auto stereo = ParseWav(Wav(2, 8000, 16, {0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f}), "s.wav", error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->sampleRate, 8000);
    // Samples stay interleaved, left then right. The bytes 00 80 are 0x8000, the lowest value, and
    // ff 7f the highest, so a wrong sign or byte order shows up here.
    EXPECT_EQ(stereo->samples, (std::vector<std::int16_t>{1, -1, -32768, 32767}));
    // Length counts frames, not samples: 8 bytes at 4 bytes a frame are 2 frames, whatever the
    // four samples suggest.
    EXPECT_FLOAT_EQ(stereo->length, 2.0f / 8000);

    // 8-bit samples are unsigned around 128.
    const auto mono = ParseWav(Wav(1, 4000, 8, std::vector<std::uint8_t>(4000, 128)), "m.wav", error);
    ASSERT_TRUE(mono) << error;
    EXPECT_FLOAT_EQ(mono->length, 1.0f);
    EXPECT_EQ(mono->samples[0], 0);
}

TEST(Wav, RefusesWhatItCannotPlayNamingTheFile) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    };
    // The header still promises 4 data bytes after the cut, but only 2 are left.
    auto cut = Wav(1, 8000, 16, {0, 0, 0, 0});
    cut.resize(cut.size() - 2);
    auto noData = Wav(1, 8000, 16, {});
    // Offset 36 holds the data chunk's tag. Renaming it leaves a well-formed, empty chunk of
    // another kind, so the complaint must be about the missing data chunk and not about a broken
    // one.
    std::memcpy(noData.data() + 36, "junk", 4);
    const std::vector<Case> cases = {
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a WAV file"},
        {"compressed", Wav(1, 8000, 16, {0, 0}, 2), "only uncompressed PCM"},
        {"24-bit", Wav(1, 8000, 24, {0, 0, 0}), "8- and 16-bit"},
        {"six channels", Wav(6, 8000, 16, {0, 0}), "mono and stereo"},
        {"cut short", cut, "runs past the end"},
        {"no data", noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseWav(c.bytes, "sounds/x.wav", error));
        // The name is passed along only to appear in the message; the bytes come from memory and
        // no such file has to exist.
        EXPECT_NE(error.find("sounds/x.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

// A file that cannot be opened gives an empty vector rather than an error, so the caller meets the
// problem when it parses the bytes.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream-buffer iterators keep whitespace bytes, which formatted reading would skip. The
    // braces still pick the iterator-range constructor, because the iterators do not convert to
    // bytes.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kSounds = std::filesystem::path(GM_CONTENT_DIR) / "sounds";

// Every WAV has its encoded twin, which is what is read, and it plays the same length at the same rate.
TEST(SoundFile, EveryShippedSoundReadsAsItsOggTwin) {
    // Looks only at files directly in the folder; subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::filesystem::path twin = entry.path();
        twin.replace_extension(".ogg");
        // This must hold before the comparisons mean anything: a WAV without a twin is read as
        // itself, and would then be compared with itself. A failed ASSERT also ends the loop, so
        // later files are not looked at.
        ASSERT_EQ(SoundFileToRead(entry.path()), twin) << "run tools/encode_sounds";
        std::string error;
        const auto wav = ParseWav(Bytes(entry.path()), entry.path().string(), error);
        ASSERT_TRUE(wav) << error;
        const auto read = ReadSoundClip(entry.path(), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->sampleRate, wav->sampleRate);
        EXPECT_EQ(read->channels, wav->channels);
        // The encoded twin may differ by up to a millisecond. Sample values are not compared,
        // since Vorbis is lossy.
        EXPECT_NEAR(read->length, wav->length, 0.001f);
        EXPECT_GT(wav->length, 0.01f);
        EXPECT_LT(wav->length, 30.0f) << "sounds are small";
    }
}

TEST(SoundFile, AWavWithoutATwinIsReadAsItIs) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gm-sound-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path wav = folder / "beep.wav";
    const std::vector<std::uint8_t> bytes = Wav(1, 4000, 8, std::vector<std::uint8_t>(2000, 128));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadSoundClip opens it.
    std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    std::string error;
    const auto clip = ReadSoundClip(wav, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    std::filesystem::remove_all(folder);
}

TEST(SoundFile, RefusesOggFilesItCannotPlayNamingThem) {
    std::vector<std::uint8_t> truncated = Bytes(kSounds / "success.ogg");
    truncated.resize(truncated.size() / 8);
    // The WAV fails on its first four bytes. The other two begin with OggS, so they get past that
    // check and have to be refused by the decoder.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    } cases[] = {
        {"a WAV", Wav(1, 8000, 16, {0, 0}), "no OggS header"},
        {"an Ogg page of nothing", {'O', 'g', 'g', 'S', 0, 2, 0, 0}, "not a readable Ogg Vorbis stream"},
        {"the first eighth of a sound", truncated, "not a readable Ogg Vorbis stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ParseOggVorbis(c.bytes, "sounds/x.ogg", error));
        EXPECT_NE(error.find("sounds/x.ogg: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

// Records what sources ask of the device.
class FakeOutput : public AudioOutput {
public:
    // A stopped voice stays in the map with its last settings, so voices.size() counts every start
    // so far while Playing() counts those not yet stopped.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
        bool playing = true;
    };
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& s) override {
        voices[next] = {clip, s, true};
        // Ids run from 1 in the order of starting, and the tests look voices up by these numbers.
        return next++;
    }
    // at() throws for an id that was never handed out, so a source that mixes up its voices fails
    // the test at once.
    void Update(VoiceId id, const VoiceSettings& s) override { voices.at(id).settings = s; }
    void Stop(VoiceId id) override { voices.at(id).playing = false; }
    // Only Stop ends a voice here. No time passes in the fake, so a voice goes on past its clip's
    // length.
    bool IsPlaying(VoiceId id) const override { return voices.at(id).playing; }
    void SetPaused(bool p) override { paused = p; }
    std::size_t Playing() const {
        std::size_t n = 0;
        for (const auto& [id, v] : voices) n += v.playing ? 1 : 0;
        return n;
    }
    std::map<VoiceId, Voice> voices;
    VoiceId next = 1;
    bool paused = false;
};

class AudioSourceTest : public testing::EngineTest {
protected:
    // The engine owns the fake; output_ is only a reference into it and is good for as long as the
    // engine lives.
    AudioSourceTest() : output_(engine().AddService(std::make_unique<FakeOutput>())) {
        // A length is enough: the fake never looks at samples, and the source needs the length to
        // know when the clip ends.
        clip_->length = 0.5f;
    }
    // The pause is static and so shared by all sources; left on by a failed test, it would carry
    // over into the next one.
    ~AudioSourceTest() override { AudioSource::SetPause(false); }
    FakeOutput& output_;
    std::shared_ptr<AudioClip> clip_ = std::make_shared<AudioClip>();
};

TEST_F(AudioSourceTest, PlaysOnTheDeviceWithItsSettingsAndStopsWithTheSource) {
    Object& o = Make("Speaker");
    o.transform().SetPosition({3, 0, 4});
    auto& source = o.AddComponent<AudioSource>();
    source.clip = clip_;
    source.volume = 1.7f;  // kept within 0..1 on the device
    source.spatialBlend = 1;
    source.loop = true;
    source.Play();
    ASSERT_EQ(output_.Playing(), 1u);
    const auto& voice = output_.voices.at(1);
    EXPECT_EQ(voice.clip, clip_);
    EXPECT_FLOAT_EQ(voice.settings.volume, 1.0f);
    EXPECT_TRUE(voice.settings.loop);
    EXPECT_EQ(voice.settings.position, Vector3(3, 0, 4));

    source.volume = 0.25f;
    o.transform().SetPosition({0, 0, 1});
    // The source passes its new volume and position on to voice 1 during a frame.
    Frames(1);
    EXPECT_FLOAT_EQ(output_.voices.at(1).settings.volume, 0.25f) << "followed each frame";
    EXPECT_EQ(output_.voices.at(1).settings.position, Vector3(0, 0, 1));

    source.PlayOneShot(clip_, 0.5f);
    EXPECT_EQ(output_.Playing(), 2u);
    EXPECT_FALSE(output_.voices.at(2).settings.loop) << "a one-shot never loops";
    // The one-shot's own scale multiplies the source's volume: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(output_.voices.at(2).settings.volume, 0.125f);

    source.Play();  // again: the main clip restarts, the one-shot goes on
    EXPECT_FALSE(output_.voices.at(1).playing);
    // These two are the one-shot, voice 2, and the restarted clip, which got a new voice 3.
    EXPECT_EQ(output_.Playing(), 2u);

    o.SetActive(false);
    EXPECT_EQ(output_.Playing(), 0u) << "a switched-off source falls silent";
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TheGlobalPauseReachesTheDeviceAndStateStaysAsWithoutOne) {
    auto& source = Make("Speaker").AddComponent<AudioSource>();
    source.clip = clip_;
    source.Play();
    AudioSource::SetPause(true);
    EXPECT_TRUE(output_.paused);
    AudioSource::SetPause(false);
    EXPECT_FALSE(output_.paused);
    EXPECT_TRUE(source.isPlaying());
    Frames(40);  // past the clip's half second
    // The fake's voice is still playing at this point, so the answer can only come from the
    // source's own timing.
    EXPECT_FALSE(source.isPlaying()) << "the state keeps the clip's length, as without a device";
    EXPECT_EQ(source.played().size(), 1u);
}

TEST_F(AudioSourceTest, EffectsStartedWhileTheSoundIsOffAreNeverHeardButMusicWaits) {
    auto& effect = Make("Click").AddComponent<AudioSource>();
    effect.clip = clip_;
    auto& music = Make("Music").AddComponent<AudioSource>();
    music.clip = clip_;
    // The loop flag is the only thing that sets the music apart from the effect in this test.
    music.loop = true;
    AudioSource::SetPause(true);
    effect.Play();
    effect.PlayOneShot(clip_);
    music.Play();
    AudioSource::SetPause(false);
    // Both effect requests are dropped for good, while the looping clip starts when the pause is
    // lifted. ASSERT guards the next line, which needs a first voice.
    ASSERT_EQ(output_.voices.size(), 1u) << "only the music reached the device";
    EXPECT_TRUE(output_.voices.begin()->second.settings.loop);
    EXPECT_TRUE(effect.isPlaying()) << "the state runs as if heard";
    effect.PlayOneShot(clip_);
    EXPECT_EQ(output_.voices.size(), 2u) << "with the sound on again, effects are heard";
}

TEST_F(AudioSourceTest, TheMusicTrackEnabledLastIsTheOnePlaying) {
    // The return type is spelled out because a lambda would otherwise return a copy of the source.
    const auto track = [&](const char* name) -> AudioSource& {
        Object& o = Make(name);
        auto& source = o.AddComponent<AudioSource>();
        source.clip = clip_;
        source.loop = true;
        // Added last, with clip and loop already set, because the track is expected to play at
        // once, without a Play call or a frame.
        o.AddComponent<MusicTrack>();
        return source;
    };
    AudioSource& menu = track("Menu Music");
    EXPECT_TRUE(menu.isPlaying());
    AudioSource& level = track("Level Music");
    EXPECT_TRUE(level.isPlaying());
    EXPECT_FALSE(menu.isPlaying()) << "one piece of music at a time";
    level.gameObject().SetActive(false);
    EXPECT_TRUE(menu.isPlaying()) << "back to the menus' music when the level's goes";
}

}  // namespace
}  // namespace engine
