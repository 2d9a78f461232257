// The GPS as a driver sees it in the navigation scene: when it goes on, the line on the
// minimap, passed points dropping, searching again off the route, arriving.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/navigation/navigation_scene.h"

namespace rodovia {
namespace {

using namespace navigation_test;

TEST(GpsSwitchOn, TwoSecondsOfGameTimeAfterStartAndNotBefore) {
    struct Case {
        const char* name;
        std::vector<json> before;  // steps before the first frame
        int framesOff;             // frames (after `before`) that leave the GPS off
    } cases[] = {
        {"normal speed", {}, kSwitchOnFrame - 1},
        {"half speed", {{{"timeScale", 0.5}}}, 2 * (kSwitchOnFrame - 1)},
        // Paused from the first frame: the wait starts at game time 0 and only runs with time.
        {"paused first", {{{"timeScale", 0}}, frames(300), {{"timeScale", 1}}}, 119},
    };
    for (const auto& c : cases) {
        GameSession s("navigation");
        s.play(c.before);
        json d = s.play({frames(c.framesOff)});
        EXPECT_FALSE(gps(d)["gpsAtivado"]) << c.name;
        EXPECT_EQ(gps(d)["rota"], json::array()) << c.name;
        EXPECT_EQ(line(d)["points"], json::array()) << c.name;

        d = s.play({frames(1)});
        EXPECT_TRUE(gps(d)["gpsAtivado"]) << c.name;
        EXPECT_EQ(gps(d)["rota"], json(kFirstRoute)) << c.name;
        EXPECT_EQ(gps(d)["ultimoPonto"], 0) << c.name;
        EXPECT_TRUE(line(d)["enabled"]) << c.name;
        // The switch-on draws the route's own points; the icon joins on the next frame.
        EXPECT_EQ(line(d)["points"], nodePositions(d, gps(d)["rota"])) << c.name;
        EXPECT_EQ(d["errors"], json::array()) << c.name;
    }
}

TEST(GpsLine, RunsFromTheIconThroughEveryRemainingPoint) {
    GameSession s("navigation");
    switchOn(s);
    json d = s.play({frames(1)});
    EXPECT_EQ(line(d)["points"], iconThenRoute(d));
    EXPECT_EQ(line(d)["points"].front(), vec(kStart));
    EXPECT_EQ(line(d)["points"].back(), gps(d)["points"][21]["position"]);
    EXPECT_EQ(gps(d)["posicoes"], line(d)["points"]);
}

TEST(GpsIcon, FollowsThePlayerOffsetByTheGpsObject) {
    struct Case {
        const char* name;
        Vector3 gpsAt;
        int frames;  // on or off makes no difference to the icon
    } cases[] = {{"gps at the origin, off", {0, 0, 0}, 10},
                 {"gps at the origin, on", {0, 0, 0}, kSwitchOnFrame + 5},
                 {"gps moved away", {100, 0, -20}, 10}};
    for (const auto& c : cases) {
        GameSession s("navigation");
        json d = s.play({move("gps", c.gpsAt, 0), moveTruck({30, 0, 50}, 30), frames(c.frames)});
        expectNear(d["objects"]["playerIcon"]["position"], Vector3{30, 0, 50} - c.gpsAt, c.name);
        Vector3 iconForward = s.object("playerIcon").transform.forward();
        Vector3 truckForward = s.object("player").transform.forward();
        EXPECT_NEAR((iconForward - truckForward).magnitude(), 0, 1e-4) << c.name;
    }
}

// Drives the truck along `path` in short hops, one route check per hop at least, and calls
// `check` after every hop.
template <class Check>
void drive(GameSession& s, std::vector<Vector3> path, Check check) {
    Vector3 at = s.object("player").transform.position();
    for (Vector3 to : path) {
        Vector3 leg = to - at;
        float length = leg.magnitude();
        float yaw = std::atan2(leg.x, leg.z) * 57.29578f;
        int hops = std::max(1, static_cast<int>(std::ceil(length / 8)));
        for (int h = 1; h <= hops; ++h) {
            json d = s.play(
                {moveTruck(at + leg * (static_cast<float>(h) / static_cast<float>(hops)), yaw),
                 frames(7)});
            check(d);
        }
        at = to;
    }
}

std::vector<Vector3> routePoints(const std::vector<int>& nodes) {
    std::vector<Vector3> out;
    for (int n : nodes) {
        const int row = n / 4;  // of the four-by-four grid of junctions
        if (n < 16)
            out.push_back({static_cast<float>(n % 4) * 40.f, 0, static_cast<float>(row) * 40.f});
        else if (n < 21)
            out.push_back({180.f + static_cast<float>(n - 16) * 60.f, 0, 40});
        else
            out.push_back({420, 0, 100});
    }
    return out;
}

TEST(GpsFollowing, PassedPointsDropAndStayingOnTheRouteNeverSearches) {
    GameSession s("navigation");
    json on = switchOn(s);
    const json closedAtSwitchOn = gps(on)["listaFechada"];
    size_t shortest = kFirstRoute.size();
    drive(s, routePoints({0, 1, 2, 3, 7, 16, 17, 18, 19, 20}), [&](const json& d) {
        const json& g = gps(d);
        ASSERT_TRUE(g["gpsAtivado"]);
        ASSERT_EQ(g["listaFechada"], closedAtSwitchOn) << "searched again while on the route";
        // What is left is the end of the first route; the node before it is the one passed.
        std::vector<int> rota = g["rota"];
        ASSERT_GE(rota.size(), 2u);
        ASSERT_LE(rota.size(), shortest) << "a dropped point came back";
        shortest = rota.size();
        auto start = kFirstRoute.end() - static_cast<long>(rota.size());
        ASSERT_TRUE(std::equal(rota.begin(), rota.end(), start));
        if (start != kFirstRoute.begin()) {
            ASSERT_EQ(g["ultimoPonto"], *(start - 1));
        }
        ASSERT_EQ(line(d)["points"], iconThenRoute(d));
    });
    // At the highway's end the last junction is still ahead: 60 units to go, not less.
    json d = s.dump();
    EXPECT_EQ(gps(d)["rota"], json::array({20, 21}));
    EXPECT_EQ(gps(d)["ultimoPonto"], 19);
}

TEST(GpsFollowing, DrivingBackToThePointJustPassedDoesNotSearch) {
    GameSession s("navigation");
    json on = switchOn(s);
    json d = s.play({frames(7)});  // the first check: the truck is already past point 0
    ASSERT_EQ(gps(d)["rota"].front(), 1);
    ASSERT_EQ(gps(d)["ultimoPonto"], 0);
    d = s.play({moveTruck({0, 0, 0}, 270), frames(20)});
    EXPECT_EQ(gps(d)["listaFechada"], gps(on)["listaFechada"]);
    EXPECT_EQ(gps(d)["rota"].front(), 1);
    EXPECT_EQ(line(d)["points"], iconThenRoute(d));
}

TEST(GpsFollowing, LeavingTheRouteSearchesAgainFromWhereTheTruckIs) {
    GameSession s("navigation");
    switchOn(s);
    s.play({moveTruck({2, 0, 78}, 0)});  // two blocks north, nearest to point 8
    json d;
    for (int i = 0; i < 10; ++i) {
        d = s.play({frames(1)});
        if (gps(d)["rota"].front() == 8) break;
    }
    const json& g = gps(d);
    ASSERT_EQ(g["rota"].front(), 8);
    EXPECT_EQ(g["rota"].back(), 21);
    EXPECT_EQ(g["listaFechada"].front(), 8);
    EXPECT_EQ(g["ultimoPonto"], 0);  // a new search leaves the passed point alone
    // The new route is drawn from its own first point on the frame of the search...
    EXPECT_EQ(line(d)["points"], nodePositions(d, g["rota"]));
    // ...and from the icon again on the next.
    d = s.play({frames(1)});
    EXPECT_EQ(line(d)["points"], iconThenRoute(d));
}

TEST(GpsFollowing, NoRouteFromWhereTheTruckIsKeepsTheOldOne) {
    GameSession s("navigation");
    switchOn(s);
    json d = s.play({moveTruck(kDeadEnd, 270), frames(7)});
    EXPECT_EQ(gps(d)["listaFechada"],
              json::array({22}));  // it searched, from the dead end, in vain
    EXPECT_EQ(gps(d)["rota"], json(kFirstRoute));
    EXPECT_TRUE(gps(d)["gpsAtivado"]);
    EXPECT_EQ(line(d)["points"], iconThenRoute(d));
    EXPECT_TRUE(line(d)["enabled"]);
}

TEST(GpsSwitchOn, NoRouteAndNoEarlierOneLeavesTheGpsOff) {
    GameSession s("navigation");
    json d = s.play({moveTruck(kDeadEnd, 270), frames(kSwitchOnFrame + 60)});
    EXPECT_FALSE(gps(d)["gpsAtivado"]);
    EXPECT_EQ(gps(d)["rota"], json::array());
    EXPECT_EQ(gps(d)["listaFechada"], json::array({22}));
    EXPECT_EQ(line(d)["points"], json::array());
    EXPECT_EQ(d["errors"], json::array());
}

TEST(GpsSwitchOn, AnEarlierRouteIsSwitchedOnWhenTheSearchFindsNone) {
    GameSession s("navigation");
    switchOn(s);
    // Straight to the destination: a search from its point gives the one-point route, and the
    // truck is there, so the GPS goes off.
    json d = s.play({moveTruck(kDestination, 0), frames(10)});
    ASSERT_FALSE(gps(d)["gpsAtivado"]);
    ASSERT_EQ(gps(d)["rota"], json::array({21}));
    ASSERT_FALSE(line(d)["enabled"]);

    d = s.play({moveTruck(kDeadEnd, 270),
                {{"call", "gpsHook"}, {"component", "ExemploGPS"}, {"operation", "LoadGPS"}},
                frames(30)});
    EXPECT_TRUE(gps(d)["gpsAtivado"]);
    EXPECT_EQ(gps(d)["rota"], json::array({21}));
    EXPECT_EQ(gps(d)["ultimoPonto"], 21);
    EXPECT_TRUE(line(d)["enabled"]);
}

TEST(GpsArrival, OnlyWithinTheRadiusOfTheDestinationObject) {
    GameSession s("navigation");
    switchOn(s);
    drive(s, routePoints({0, 1, 2, 3, 7, 16, 17, 18, 19, 20}), [](const json&) {});
    // Up the last road: the last junction is passed, one point is left, the line freezes.
    json d = s.play({moveTruck({420, 0, 70}, 0), frames(10)});
    ASSERT_EQ(gps(d)["rota"], json::array({21}));
    const json frozen = line(d)["points"];
    struct Step {
        Vector3 at;
        bool stillOn;
    } steps[] = {
        {{420, 0, 76}, true},   // 22.1 from the destination object
        {{420, 0, 119}, true},  // 19 from point 21, but 21.1 from the destination object
        {{421, 0, 79}, false},  // 19.03 from the destination object: arrived
    };
    for (const auto& step : steps) {
        d = s.play({moveTruck(step.at, 0), frames(10)});
        EXPECT_EQ(gps(d)["gpsAtivado"], step.stillOn) << step.at.z;
        EXPECT_EQ(line(d)["enabled"], step.stillOn) << step.at.z;
        EXPECT_EQ(line(d)["points"], frozen) << step.at.z;
        EXPECT_EQ(gps(d)["rota"], json::array({21}));
    }
}

TEST(GpsArrival, OriginAndDestinationAtTheSamePoint) {
    struct Case {
        const char* name;
        Vector3 destination;
        bool offAfterwards;
    } cases[] = {
        {"destination beside the truck", {5, 0, -2}, true},
        {"same point, farther than the radius", {-20, 0, -15}, false},
    };
    for (const auto& c : cases) {
        GameSession s("navigation");
        json d = s.play({move("destination", c.destination), frames(kSwitchOnFrame)});
        EXPECT_TRUE(gps(d)["gpsAtivado"]) << c.name;
        EXPECT_EQ(gps(d)["rota"], json::array({0})) << c.name;
        EXPECT_EQ(line(d)["points"], json::array()) << c.name;  // nothing to draw
        d = s.play({frames(60)});
        EXPECT_EQ(gps(d)["gpsAtivado"], !c.offAfterwards) << c.name;
        EXPECT_EQ(line(d)["enabled"], !c.offAfterwards) << c.name;
        EXPECT_EQ(line(d)["points"], json::array()) << c.name;
    }
}

}  // namespace
}  // namespace rodovia
