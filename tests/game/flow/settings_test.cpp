// The settings table and what it mends: values outside a setting's range (NaN and infinity
// too) in the saved game and at run time, money that is not a number, and a traffic count no
// settings object bounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/prefs/settings_table.h"
#include "game/flow/Configuracoes.h"
#include "game/flow/game_settings.h"
#include "game/world/GeradorTrafego.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {
namespace {

// The float forms go into saved values and component fields, the double forms into the settings
// table, which works in double.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kNaND = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfD = std::numeric_limits<double>::infinity();

// Counts the error lines that contain the fragment, so a test can tell a fault logged once from
// one repeated every frame.
size_t errorsWith(const Log& log, const std::string& fragment) {
    size_t n = 0;
    for (const auto& line : log.lines()) {
        n += line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos;
    }
    return n;
}

TEST(SettingsTable, ValuesOutsideTheRangeAreClampedAndNonNumbersTakeTheDefault) {
    struct Case {
        const char* setting;
        double value;
        double expected;
    };
    // Infinity counts as no number: minus infinity gives the volume's default of 1, not its lower
    // bound of 0, while a finite -0.25 is clamped to 0. Whole number settings drop the fraction,
    // so 7.9 cars become 7.
    const Case cases[] = {
        {kMasterVolumeKey, 0.5, 0.5},   {kMasterVolumeKey, kNaND, 1.0},
        {kMasterVolumeKey, kInfD, 1.0}, {kMasterVolumeKey, -kInfD, 1.0},
        {kMasterVolumeKey, 1.5, 1.0},   {kMasterVolumeKey, -0.25, 0.0},
        {"Config.Trafego", 1e9, 100},   {"Config.Trafego", -3, 0},
        {"Config.Trafego", 7.9, 7},     {"Config.Qualidade", kNaND, 2},
        {"Config.MostrarFPS", 5, 1},    {kSaveWaitSetting, 1e300, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsTable::inRange(gameSetting(c.setting), c.value), c.expected)
            << c.setting << " " << c.value;
    }
}

TEST(SettingsTable, EveryEntryIsWhole) {
    for (const Setting& s : gameSettings().all()) {
        SCOPED_TRACE(std::string(s.name));
        EXPECT_FALSE(s.description.empty());
        // Compares addresses: a second entry of the same name would make the lookup return another
        // entry than this one.
        EXPECT_EQ(gameSettings().find(s.name), &s) << "names are unique";
        if (!s.flag.empty()) {
            EXPECT_EQ(gameSettings().findFlag(s.flag), &s);
        }
        // Text has no numeric range, so the bounds below do not apply to it.
        if (s.type == SettingType::Text) continue;
        EXPECT_LE(s.min, s.defaultValue);
        EXPECT_LE(s.defaultValue, s.max);
        if (s.isSaved()) {
            EXPECT_FALSE(s.labelKey.empty()) << "a panel can show it";
        }
    }
}

class SavedSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's file.
        path_ = (std::filesystem::temp_directory_path() /
                 ("rodovia-healing-" + std::to_string(getpid()) + ".db"))
                    .string();
        std::filesystem::remove(path_);
    }
    void TearDown() override {
        // The store may leave companion files beside the database. Removing one that does not
        // exist is not an error, so all the endings can be tried.
        for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(path_ + end);
    }
    // A saved game as a damaged file or a hand edit leaves it.
    void save(const std::function<void(PreferenceStore&)>& write) {
        Log log;
        // Keeps what this throwaway log receives off the console.
        log.setEcho(false);
        auto store = PreferenceStore::open(path_, log);
        write(*store);
        store->flush();
        // Nothing may still be waiting to be written, or the session opened next would not find
        // the damaged values. The store is released when this function returns, before that
        // session opens the file.
        ASSERT_EQ(store->pendingCount(), 0u);
    }
    std::string path_;
};

TEST_F(SavedSettings, NaNAndInfinityInTheSavedGameAreMendedWithOneLineEach) {
    save([](PreferenceStore& p) {
        p.setFloat(kMasterVolumeKey, kNaN);
        p.setFloat(kMusicVolumeKey, kInf);
        p.setInt("Config.Trafego", 1000000);
        p.setFloat("Config.Qualidade", 1.0f);  // the other type
        p.setFloat("Dinheiro", -kInf);
    });
    // The values are already damaged when the session opens, so this covers mending at load time.
    GameSession s("world", path_);
    s.play({frames(3)});
    const Log& log = s.world->log();
    PreferenceStore& p = s.world->prefs();
    EXPECT_EQ(p.getFloat(kMasterVolumeKey), 1.0f);
    EXPECT_EQ(p.getFloat(kMusicVolumeKey), 1.0f);
    EXPECT_EQ(p.getInt("Config.Trafego"), 100);
    // The 1 was saved as a float, so it is not taken over even though it is a sound value; the
    // default of 2 replaces it.
    EXPECT_EQ(p.getInt("Config.Qualidade"), 2);
    EXPECT_EQ(p.getFloat("Dinheiro"), 0.0f);
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);
    // Three frames have been played, so a count of one also shows that the mended value stays and
    // is not reported again.
    EXPECT_EQ(errorsWith(log, "settings.masterVolume was nan"), 1u);
    EXPECT_EQ(errorsWith(log, "settings.musicVolume was inf"), 1u);
    EXPECT_EQ(errorsWith(log, "Config.Trafego was 1000000"), 1u);
    EXPECT_EQ(errorsWith(log, "Config.Qualidade is not a int"), 1u);
    EXPECT_EQ(errorsWith(log, "money in the saved game was -inf"), 1u);
    // The component must hold the mended values too, not just the store.
    const auto& c = *s.object("settings").getComponent<Configuracoes>();
    EXPECT_EQ(c.VolumeGeral, 1.0f);
    EXPECT_EQ(c.Trafego, 100);
    EXPECT_EQ(s.dump()["statics"]["DataGame"]["Dinheiro"], 0.0);
}

TEST(RunTimeSettings, ANaNSetAtRunTimeIsMendedOnceAndMoneyHealsInTheWallet) {
    GameSession s("world");
    s.play({frames(2)});
    auto& c = *s.object("settings").getComponent<Configuracoes>();
    // Written straight to the field, past any operation, so the component has to notice it during
    // a frame.
    c.VolumeGeral = kNaN;
    c.DefinirVolumeMusica(kNaN);  // a button handing over no number
    DataGame::Dinheiro = kNaN;
    // Five frames give a repeated message the chance to appear; the counts below allow one for
    // each value written directly.
    s.play({frames(5)});
    EXPECT_EQ(c.VolumeGeral, 1.0f);
    EXPECT_EQ(c.VolumeMusica, 1.0f);
    EXPECT_EQ(DataGame::Dinheiro, 0.0f);
    const Log& log = s.world->log();
    EXPECT_EQ(errorsWith(log, "Configuracoes settings.masterVolume was nan"), 1u);
    EXPECT_EQ(errorsWith(log, "settings.musicVolume"), 0u) << "the operation mends quietly";
    EXPECT_EQ(errorsWith(log, "money shown by the wallet was nan"), 1u);
    EXPECT_EQ(s.object("wallet").getComponent<TextLabel>()->text, "$0");
}

TEST(RunTimeSettings, TrafficWithNoSettingsObjectStaysWithinTheSettingsBound) {
    GameSession s("world");
    s.play({frames(2)});
    // Cuts the link to the traffic before the count is raised, so the settings object cannot clamp
    // it and the generator has to do so itself.
    s.object("settings").getComponent<Configuracoes>()->Gerador = {};
    auto& traffic = *s.object("traffic").getComponent<GeradorTrafego>();
    traffic.Quantidade = 1000000000;
    s.play({{{"click", "start0"}}, frames(15)});
    EXPECT_EQ(traffic.Quantidade, 100);
    // The number of vehicles must respect the bound as well, or the huge count could have taken
    // effect before it was mended.
    EXPECT_LE(traffic.Veiculos, 100);
    EXPECT_EQ(errorsWith(s.world->log(), "GeradorTrafego Config.Trafego was 1000000000"), 1u);
}

}  // namespace
}  // namespace rodovia::testing
