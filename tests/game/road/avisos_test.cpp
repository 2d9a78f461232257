// The road's toasts in the road scene with a toast label and its watcher added: each event
// says what happened in the player's language and money, for a few seconds, one after another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/road/Avisos.h"
#include "tests/game/road/road_session.h"

namespace rodovia {
namespace {

using namespace testing;

// The road scene and, beside it, the toast and the component that fills it.
std::string toastScene() {
    // The static is filled on the first call only, so the scene is written once per run and later
    // calls return the same path. The asset itself is only read; the additions go to a copy in the
    // temporary directory.
    static const std::string path = [] {
        std::ifstream in(RODOVIA_ASSETS_DIR "/scenes/road.json");
        json scene = json::parse(in);
        scene["objects"].push_back({{"id", "toast"},
                                    {"name", "Aviso"},
                                    {"parent", "canvas"},
                                    {"components", {{{"type", "Text"}, {"text", ""}}}}});
        // The strings in the fields are ids of other objects, such as "toast" for the label added
        // above. NomesCargas follows the order of the cargo buttons: button 3 gives the third key,
        // cargo.cafe, shown as Coffee in English.
        scene["objects"].push_back({{"id", "toasts"},
                                    {"name", "Avisos"},
                                    {"components",
                                     {{{"type", "Avisos"},
                                       {"Mensagem", "toast"},
                                       {"Duracao", 2},
                                       {"Pedagios", {"tollBooth"}},
                                       {"Radares", {"radar"}},
                                       {"Trabalhos", "jobs"},
                                       {"NomesCargas",
                                        {"cargo.soja", "cargo.milho", "cargo.cafe", "cargo.madeira",
                                         "cargo.combustivel", "cargo.conteiner", "cargo.carros"}},
                                       {"Combustivel", "fuel"},
                                       {"Posto", "station"}}}}});
        const auto file = std::filesystem::temp_directory_path() / "rodovia_toast_road.json";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is handed out.
        std::ofstream(file) << scene.dump();
        return file.string();
    }();
    return path;
}

// One event to play in a session of its own, with the text expected last in the queue afterwards.
struct Event {
    const char* name;
    std::vector<json> steps;
    const char* toast;
};

TEST(Toasts, EachEventSaysWhatHappenedWithItsAmount) {
    // The speed 100 / 3.6f is about 27.8, the usual conversion from km/h to m/s. The delivery
    // needs a cargo chosen first, so its steps raise two toasts.
    const Event events[] = {
        {"toll", {{{"click", "payToll"}}, frames(1)}, "Toll paid: $50"},
        {"fine",
         {driveFrom(185, 100 / 3.6f)[0], driveFrom(185, 100 / 3.6f)[1], frames(40)},
         "Speeding fine: $150"},
        {"cargo", {{{"click", "cargoButton3"}}, frames(1)}, "Cargo taken: Coffee"},
        {"delivery",
         {{{"click", "cargoButton2"}}, frames(1), {{"click", "deliver"}}, frames(1)},
         "Delivery paid: $1,200"},
        {"empty",
         {{{"set", "fuel"}, {"component", "Gasolina"}, {"field", "GasolinaTruck"}, {"value", 0}},
          frames(2)},
         "Out of fuel"},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        // A new session for each event keeps one event's toasts out of the next one's queue.
        GameSession s(toastScene());
        s.play({frames(1)});
        s.play(e.steps);
        const auto& waiting = component<Avisos>(s, "toasts").Fila;
        // Stops the test here when nothing was queued, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(waiting.empty());
        EXPECT_EQ(waiting.back(), e.toast) << "the latest";
    }
}

TEST(Toasts, TheRefuelBillComesWhenTheTankIsFull) {
    GameSession s(toastScene());
    s.play({frames(1),
            {{"set", "fuel"}, {"component", "Gasolina"}, {"field", "GasolinaTruck"}, {"value", 0}},
            frames(130),
            {{"click", "refuel"}}});
    const float before = DataGame::Dinheiro;
    // 0.5 units a second: the tank fills in 200 s; the toast comes on the frame it is charged.
    for (int i = 0; i < 240 && DataGame::Dinheiro == before; ++i) s.play({framesAt(1, 1.0)});
    const float bill = before - DataGame::Dinheiro;
    ASSERT_GT(bill, 0);
    s.play({frames(1)});
    // The expected amount comes from the wallet's drop and the world's own currency format, so no
    // price is fixed here.
    EXPECT_EQ(text(s, "toast"), "Refuel: " + s.world->culture().currency(bill));
}

TEST(Toasts, GoAfterTheirTimeOneAfterAnotherInThePlayersLanguage) {
    GameSession s(toastScene(), ":memory:", "pt_BR");
    // Both clicks come before the next frame, so two toasts wait at once and the toll's must show
    // first.
    s.play({frames(1), {{"click", "payToll"}}, {{"click", "cargoButton1"}}, frames(1)});
    // The space after R$ is a no-break space; an ordinary one would not compare equal.
    EXPECT_EQ(text(s, "toast"), "Pedágio pago: R$\u00a050");
    // Ten frames of 0.21 s make 2.1 s, just over the Duracao of 2: the first toast has gone and
    // the second still has most of its time. The same again below empties the label.
    s.play({framesAt(10, 0.21)});
    EXPECT_EQ(text(s, "toast"), "Carga recebida: Soja") << "the next one, once the first is gone";
    s.play({framesAt(10, 0.21)});
    EXPECT_EQ(text(s, "toast"), "");
}

}  // namespace
}  // namespace rodovia
