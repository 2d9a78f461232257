// The AudioSource component in a scene, heard through the headless mix.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_scene_system.h"
#include "engine/audio/headless_audio_system.h"
#include "engine/core/engine_types.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_loader.h"

namespace rodovia {
namespace {

using nlohmann::json;

// The 1024 bins span 0 to 24 kHz, half the sample rate, so each is 23.4375 Hz wide and 375 Hz
// falls exactly on bin 16. Playing at another pitch multiplies the bin by the same factor.
constexpr std::size_t kBins = 1024;
// Bin 16 of 1024 at 48 kHz; a whole number of cycles in a second, so the loop has no seam.
constexpr float kToneHz = 375;

const TypeRegistry& registry() {
    // Built on first use and shared by the tests in this process, so it must stay as registered.
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerEngineTypes(t);
        registerAudioComponents(t);
        return t;
    }();
    return r;
}

struct Scene {
    explicit Scene(json source) {
        WorldOptions o;
        o.assetsDir = RODOVIA_ASSETS_DIR;
        world = std::make_unique<World>(registry(), PreferenceStore::inMemory(), o);
        world->ownSystem(std::make_unique<AudioSceneSystem>(std::make_unique<HeadlessAudioSystem>(),
                                                            "headless"));
        // The parameter is a copy, so a test passes only the fields it cares about and the type is
        // filled in here.
        source["type"] = "AudioSource";
        json objects = json::array({{{"id", "radio"}, {"components", {source}}}});
        auto loaded = loadSceneJson(json{{"objects", objects}}, "test", registry());
        EXPECT_TRUE(loaded) << loaded.error();
        world->replaceScene(std::move(*loaded));
    }
    AudioSource& source() { return *world->findById("radio")->getComponent<AudioSource>(); }
    // The loudest bin after `frames` frames of 20 ms.
    std::ptrdiff_t peakAfter(int frames) {
        for (int i = 0; i < frames; ++i) world->frame(0.02f);
        AudioSystem& audio = world->system<AudioSceneSystem>()->audio();
        std::vector<float> spectrum(kBins);
        EXPECT_TRUE(audio.spectrum(spectrum));
        // The distance from the start is the bin's index; on a tie max_element gives the lowest
        // bin.
        return std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
    }
    std::unique_ptr<World> world;
};

json tone(float pitch) { return {{"toneFrequency", kToneHz}, {"loop", true}, {"pitch", pitch}}; }

TEST(AudioSourcePitch, TheScenesPitchMovesTheToneInTheMix) {
    const struct {
        float pitch;
        std::ptrdiff_t bin;
    } cases[] = {{1, 16}, {2, 32}, {0.5f, 8}, {2.75f, 44}};
    for (const auto& c : cases) {
        Scene s(tone(c.pitch));
        EXPECT_EQ(s.source().pitch(), c.pitch);
        EXPECT_EQ(s.peakAfter(6), c.bin) << c.pitch;
        EXPECT_EQ(s.world->log().errorCount(), 0u);
    }
}

TEST(AudioSourcePitch, SetWhilePlayingItIsHeardAtOnceAndClamped) {
    Scene s(tone(1));
    ASSERT_EQ(s.peakAfter(6), 16);
    s.source().setPitch(1.5f);
    EXPECT_EQ(s.peakAfter(3), 24);
    s.source().setPitch(10);
    // 10 is limited to the maximum, and the peak at bin 48, three times 16, shows the mix plays at
    // pitch 3.
    EXPECT_EQ(s.source().pitch(), kMaxPitch);
    EXPECT_EQ(s.peakAfter(3), 48);
    // NaN is ignored and the last pitch stays. A plain clamp would let it through, since
    // comparisons with NaN are false.
    s.source().setPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s.source().pitch(), kMaxPitch);
    // Zero is raised to the minimum, and bin 8 is half of 16, so that minimum is 0.5.
    s.source().setPitch(0);
    EXPECT_EQ(s.source().pitch(), kMinPitch);
    EXPECT_EQ(s.peakAfter(6), 8);
}

TEST(AudioSourcePitch, APitchSetBeforeTheSourceExistsIsKept) {
    Scene s(tone(1));
    // Switched off before the first frame, so that the explicit play() below starts the sound
    // after the source has been made.
    s.source().playOnAwake = false;
    s.source().setPitch(2);
    s.world->frame(0.02f);  // create hook: the source is made with the pitch
    s.source().play();
    // Bin 32 is twice 16: the pitch set before the source existed reached the mix.
    EXPECT_EQ(s.peakAfter(6), 32);
}

}  // namespace
}  // namespace rodovia
