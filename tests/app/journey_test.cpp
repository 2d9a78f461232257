// The whole journey through the executable: `rodovia --autopilot` plays it, the numbers it
// reports are checked against the game's rules and the prices the world scene sets, and a
// second launch finds the result in the saved game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/child_process.h"

namespace rodovia {
namespace {

using nlohmann::json;
using testing::freshDir;
using testing::readFile;
using testing::runGame;

// The first component of `type` on the object `id` of the world scene file.
json component(const json& scene, const std::string& id, const std::string& type) {
    for (const auto& o : scene["objects"]) {
        if (o["id"] != id) continue;
        for (const auto& c : o["components"]) {
            if (c["type"] == type) return c;
        }
    }
    ADD_FAILURE() << "world.json has no " << type << " on " << id;
    return json::object();
}

bool logHas(const json& journey, const std::string& text) {
    for (const auto& line : journey["log"]) {
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Journey, TheAutopilotPlaysTheWholeGameByItsRulesAndTheSaveKeepsTheResult) {
    const json scene =
        json::parse(readFile(std::string(RODOVIA_ASSETS_DIR) + "/scenes/world.json"));
    auto dir = freshDir("journey");
    const std::string prefs = (dir / "save.db").string();
    const std::string dump = (dir / "journey.json").string();
    const std::string log = (dir / "journey.log").string();
    ASSERT_EQ(runGame({"--autopilot", "--prefs", prefs, "--dump", dump, "--locale", "en_US"}, log),
              0)
        << readFile(log);
    const json d = json::parse(readFile(dump));
    const json& j = d["journey"];
    ASSERT_TRUE(j["ok"].get<bool>()) << j["failure"];
    EXPECT_TRUE(d["errors"].empty()) << d["errors"].dump(1);

    // Prices and rates as the scene sets them.
    const float truckPrice = component(scene, "bar", "BarBloqueio")["ValorVeiculos"][1];
    const float toll1 = component(scene, "toll1", "Pedagio")["ValorPedagio"];
    const float toll2 = component(scene, "toll2", "Pedagio")["ValorPedagio"];
    const json radar1 = component(scene, "radar1", "Radar");
    const json radar2 = component(scene, "radar2", "Radar");
    const float cargo3 = component(scene, "jobs", "Trabalho")["ValorCargas"][2];
    const json fuel = component(scene, "fuel", "Gasolina");
    const float pricePerUnit = fuel["PrecoLitro"], rate = fuel["Velocidade"];

    // A new player: no money, two presses of "e" (10000 each) buy truck 1 at its price.
    EXPECT_EQ(j["moneyStart"].get<float>(), 0.0f);
    EXPECT_EQ(j["moneyTaken"].get<float>(), 20000.0f);
    EXPECT_EQ(j["truckPrice"].get<float>(), truckPrice);
    // Both tolls, each once.
    EXPECT_EQ(j["tollsPaid"], 2);
    EXPECT_EQ(j["tolls"].get<float>(), toll1 + toll2);
    // Radar 1 passed under its limit (no fine), radar 2 over it: its fine, once.
    EXPECT_EQ(j["radarPasses"], 2);
    EXPECT_EQ(j["finesCount"], 1);
    EXPECT_EQ(j["fines"].get<float>(), radar2["ValorMulta"].get<float>());
    EXPECT_TRUE(logHas(j, "radar 1 (limit " +
                              std::to_string(radar1["VelocidadePermitida"].get<int>()) + " km/h)"));
    EXPECT_TRUE(logHas(j, "no fine"));
    // Cargo 3, delivered once, pays its slot.
    EXPECT_EQ(j["deliveries"], 1);
    EXPECT_EQ(j["cargoPay"].get<float>(), cargo3);
    // The pump fills at the gauge's rate from empty to full in game time while the clock runs
    // its time lapse; the bill is one sixth of the unit price per sixtieth of a second of the
    // normal clock, so the lapse's skipped minutes are not billed.
    const float lapse = component(scene, "tank", "Tanque")["AceleraTempo"];
    const double dt = j["dt"].get<double>(), frames = j["fillFrames"].get<double>();
    EXPECT_NEAR(j["fillGameSeconds"].get<double>(), 100 / rate, dt * lapse);
    const double fillSeconds = frames * dt;
    EXPECT_NEAR(fillSeconds, 100 / (rate * lapse), dt);
    EXPECT_NEAR(j["fuelBill"].get<double>(), 10 * pricePerUnit * fillSeconds, pricePerUnit);
    // A fill takes about ten seconds, and one delivery pays for several.
    EXPECT_NEAR(fillSeconds, 10, 2);
    EXPECT_GT(cargo3, 3 * j["fuelBill"].get<float>());
    EXPECT_TRUE(logHas(j, "the tank is empty"));
    // Every change of money is one of the above.
    const float expected = j["moneyStart"].get<float>() + j["moneyTaken"].get<float>() -
                           truckPrice - toll1 - toll2 - j["fines"].get<float>() + cargo3 -
                           j["fuelBill"].get<float>();
    EXPECT_NEAR(j["moneyEnd"].get<float>(), expected, 0.01f);
    EXPECT_EQ(d["statics"]["DataGame"]["Dinheiro"].get<float>(), j["moneyEnd"].get<float>());
    EXPECT_EQ(d["scene"], "world");
    EXPECT_GT(j["distance"].get<float>(), 2500);  // driven, not carried
    EXPECT_TRUE(logHas(j, "in the workshop"));

    // The next launch finds the money and the truck in the saved game.
    const std::string after = (dir / "after.json").string();
    ASSERT_EQ(runGame({"--headless", "--scene", "garage", "--frames", "2", "--prefs", prefs,
                       "--dump", after, "--locale", "en_US"},
                      (dir / "after.log").string()),
              0)
        << readFile((dir / "after.log").string());
    const json a = json::parse(readFile(after));
    EXPECT_EQ(a["prefs"]["Dinheiro"].get<float>(), j["moneyEnd"].get<float>());
    EXPECT_EQ(a["prefs"]["Truck1"].get<float>(), 1.0f);
    EXPECT_EQ(a["statics"]["DataGame"]["Dinheiro"].get<float>(), j["moneyEnd"].get<float>());
    std::filesystem::remove_all(dir);
}

TEST(Journey, SoakNeedsAPositiveNumberOfMinutes) {
    auto dir = freshDir("soak-args");
    const std::string log = (dir / "out.log").string();
    EXPECT_EQ(runGame({"--soak", "0"}, log), 2);
    EXPECT_NE(readFile(log).find("--soak needs a number of minutes"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rodovia
