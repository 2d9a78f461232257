/*
 * The save of DataGame is tested from both ends: the literal key list is compared with the table
 * the class exposes, then a scene holding the store is loaded and played, and the static fields,
 * the dumped prefs and the objects tagged DATA are checked. The statics and the preference store
 * are two separate copies of the same values, so a test may set them apart to see which one wins.
 * Loading a scene puts its objects in place, and the expectations on values come after a frame has
 * been played. Saved values have to be written before the load that is meant to find them.
 */
#include <gtest/gtest.h>

#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;

// The save format as shipped: renaming or reordering a key loses players' progress.
const std::vector<std::string> kKeys = {"Rodas",           "Dinheiro",
                                        "Truck0",          "Truck1",
                                        "Truck2",          "Truck3",
                                        "Truck4",          "Truck5",
                                        "Truck6",          "Truck7",
                                        "Truck8",          "Truck9",
                                        "Truck10",         "Truck11",
                                        "Truck12",         "Truck13",
                                        "Truck14",         "Truck15",
                                        "Truck16",         "Truck17",
                                        "Truck18",         "Truck19",
                                        "Roda0",           "Roda1",
                                        "Roda2",           "Roda3",
                                        "Roda4",           "EquiparRoda0",
                                        "EquiparRoda1",    "EquiparRoda2",
                                        "EquiparRoda3",    "EquiparRoda4",
                                        "Aerofolio",       "Px",
                                        "Adesivo0",        "Adesivo1",
                                        "Adesivo2",        "Adesivo3",
                                        "Adesivo4",        "Adesivo5",
                                        "Adesivo6",        "Adesivo7",
                                        "Adesivo8",        "UsarAdesivo0",
                                        "UsarAdesivo1",    "UsarAdesivo2",
                                        "UsarAdesivo3",    "UsarAdesivo4",
                                        "UsarAdesivo5",    "UsarAdesivo6",
                                        "UsarAdesivo7",    "UsarAdesivo8",
                                        "UsarPx0",         "UsarAerofolio0",
                                        "AdesivoP010",     "AdesivoP011",
                                        "AdesivoP012",     "AdesivoP013",
                                        "AdesivoP014",     "AdesivoP015",
                                        "AdesivoP016",     "AdesivoP017",
                                        "AdesivoP018",     "UsarAdesivoP010",
                                        "UsarAdesivoP011", "UsarAdesivoP012",
                                        "UsarAdesivoP013", "UsarAdesivoP014",
                                        "UsarAdesivoP015", "UsarAdesivoP016",
                                        "UsarAdesivoP017", "UsarAdesivoP018",
                                        "AdesivoP020",     "AdesivoP021",
                                        "AdesivoP022",     "AdesivoP023",
                                        "AdesivoP024",     "AdesivoP025",
                                        "AdesivoP026",     "AdesivoP027",
                                        "AdesivoP028",     "UsarAdesivoP020",
                                        "UsarAdesivoP021", "UsarAdesivoP022",
                                        "UsarAdesivoP023", "UsarAdesivoP024",
                                        "UsarAdesivoP025", "UsarAdesivoP026",
                                        "UsarAdesivoP027", "UsarAdesivoP028",
                                        "AdesivoP030",     "AdesivoP031",
                                        "AdesivoP032",     "AdesivoP033",
                                        "AdesivoP034",     "AdesivoP035",
                                        "AdesivoP036",     "AdesivoP037",
                                        "AdesivoP038",     "UsarAdesivoP030",
                                        "UsarAdesivoP031", "UsarAdesivoP032",
                                        "UsarAdesivoP033", "UsarAdesivoP034",
                                        "UsarAdesivoP035", "UsarAdesivoP036",
                                        "UsarAdesivoP037", "UsarAdesivoP038"};

// The path is joined at compile time from adjacent literals, so RODOVIA_TEST_DATA_DIR must be
// defined as a quoted string.
const char* kStoreOnly = RODOVIA_TEST_DATA_DIR "/store_only.json";

// Position matters as well as spelling. By kKeys, index 0 is Rodas, 1 is Dinheiro, the trucks take
// 2 to 21, and the last sticker family ends at 107.
TEST(DataGame, KeysAreTheSaveFormatInStartOrder) {
    const auto& keys = DataGame::saveKeys();
    // An assertion and not an expectation: the loop below indexes kKeys by the table's size, and a
    // longer table would read past its end.
    ASSERT_EQ(keys.size(), kKeys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].key, kKeys[i]) << i;
    EXPECT_NE(keys[0].intSlot, nullptr);  // "Rodas" alone is an int
    // Comparing addresses proves which variable a key is bound to, which equal values could not.
    // Index 2 is Truck0, and 107 is UsarAdesivoP038, nine entries from 99 on.
    EXPECT_EQ(keys[2].floatSlot, &DataGame::TrucksFloat[0]);
    EXPECT_EQ(keys[107].floatSlot, &DataGame::UsarAdesivosP3Float[8]);
}

TEST(DataGame, EmptyStoreIsSeededWithEveryKey) {
    GameSession s(kStoreOnly);
    json d = s.play({frames(1)});
    // 108 is 2 single values, 20 trucks, 10 for wheels, 2 for Aerofolio and Px, 18 stickers, 2
    // more Usar keys and 3 further families of 18. The size is checked first, since indexing a
    // missing key below would add it.
    ASSERT_EQ(d["prefs"].size(), 108u);
    for (const auto& k : kKeys) EXPECT_EQ(d["prefs"][k], 0) << k;
    // JSON compares 0 and 0.0 as equal, so the loop above cannot tell the stored types apart.
    EXPECT_TRUE(d["prefs"]["Rodas"].is_number_integer());
    EXPECT_TRUE(d["prefs"]["Dinheiro"].is_number_float());
}

TEST(DataGame, SavedValuesLoadAndMissingOnesAreSeeded) {
    GameSession s("");
    PreferenceStore& p = s.world->prefs();
    // These go into the prefs before the store's scene is loaded, so that its start finds some
    // keys present and the rest missing.
    p.setFloat("Truck19", 1.0f);
    for (int i = 0; i < 9; ++i) p.setFloat("UsarAdesivoP03" + std::to_string(i), 1.0f);
    p.setFloat("Truck4", 2.0f);  // trusted as it is: not owned, but kept
    p.setFloat("Dinheiro", -123.5f);
    p.setInt("Rodas", 3);
    ASSERT_FALSE(s.world->loadSceneNow(kStoreOnly));
    s.play({frames(1)});
    EXPECT_EQ(DataGame::TrucksFloat[19], 1.0f);
    EXPECT_EQ(DataGame::TrucksFloat[4], 2.0f);
    // 4 and 19 were saved above and are left out; the other 18 trucks had no key and must read 0.
    for (int i = 0; i < 19; ++i) {
        if (i != 4) {
            EXPECT_EQ(DataGame::TrucksFloat[i], 0.0f) << i;
        }
    }
    for (int i = 0; i < 9; ++i) EXPECT_EQ(DataGame::UsarAdesivosP3Float[i], 1.0f);
    EXPECT_EQ(DataGame::Dinheiro, -123.5f);
    EXPECT_EQ(DataGame::RodasIndex, 3);
    // Truck0 was never set here, so its presence shows that the gaps in a partial save are filled
    // in the prefs too, not just in the fields.
    EXPECT_TRUE(p.hasKey("Truck0"));
    EXPECT_FALSE(DataGame::TrucksBool[4]);  // mirrors belong to the screens, not the store
}

TEST(DataGame, ASecondStoreLeavesOneThatSurvivesAndReloadsTheSave) {
    GameSession s(kStoreOnly);
    s.play({frames(2)});
    // Store and field are set to different amounts on purpose: 2500 afterwards can come only from
    // a reload, while 100 would mean the field was kept.
    s.world->prefs().setFloat("Dinheiro", 2500.0f);
    DataGame::Dinheiro = 100.0f;  // spent in a scene with no wallet: not saved yet
    ASSERT_FALSE(s.world->loadSceneNow(kStoreOnly));
    // Both objects exist right after the load; the extra one goes during the frame played next.
    EXPECT_EQ(s.world->findAllWithTag("DATA").size(), 2u);
    s.play({frames(1)});
    EXPECT_EQ(s.world->findAllWithTag("DATA").size(), 1u);
    EXPECT_EQ(DataGame::Dinheiro, 2500.0f);
    // Kept for its address alone. The object may be gone after the next load, so it must not be
    // dereferenced.
    SceneObject* survivor = s.world->findWithTag("DATA");
    ASSERT_FALSE(s.world->loadSceneNow(kStoreOnly));
    s.play({frames(1)});
    ASSERT_EQ(s.world->findAllWithTag("DATA").size(), 1u);
    // Of the two, the tag search lists the survivor first, so the newcomer stays.
    EXPECT_NE(s.world->findWithTag("DATA"), survivor);
}

TEST(DataGame, ClassFieldsOutliveScenesAndTruckIndexIsNotSaved) {
    GameSession s(kStoreOnly);
    s.play({frames(1), {{"setStatic", "DataGame"}, {"field", "TruckIndex"}, {"value", 7}}});
    ASSERT_FALSE(s.world->loadSceneNow(kStoreOnly));
    json d = s.play({frames(1)});
    // The value was set in the scene before the load, so it can have come through only in the
    // static field: the next line shows that the prefs hold no such key.
    EXPECT_EQ(d["statics"]["DataGame"]["TruckIndex"], 7);
    EXPECT_FALSE(d["prefs"].contains("TruckIndex"));
    // The class-wide arrays have a fixed length for the run.
    auto err = s.runner->run(
        json::array({{{"setStatic", "DataGame"}, {"field", "TrucksFloat"}, {"value", {1, 2}}}}));
    // The run reports failure through its return value, which must be set before it is
    // dereferenced. Two entries were offered to an array of 20.
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("exactly 20 entries"), std::string::npos);
}

}  // namespace
}  // namespace rodovia
