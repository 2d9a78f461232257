/*
 * Checks what becomes of an address that the OpenBrowser component is asked to open: it is handed
 * on, or refused with an error in the log. Each test plays steps in a NetSession whose environment
 * variables choose the net settings, then reads the addresses with recorded() or the log.
 * NetSession empties the log after setup, so the counts here cover only what the steps caused. The
 * last test looks at the setup lines instead, where unknown settings are reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/net_module.h"
#include "tests/game/flow_net/session.h"

namespace rodovia {
namespace {

using testing::NetSession;

const std::map<std::string, std::string> kRecord = {{"RODOVIA_OPEN_ADDRESS", "record"}};

std::vector<std::string> recorded(NetSession& s) {
    return s.world->system<NetSystem>()->recordedAddresses();
}

TEST(OpenBrowser, ButtonsHandTheirAddressToThePlatformInOrder) {
    NetSession s("open_browser_scene.json", kRecord);
    s.play({{{"frames", 1}}, {{"click", "site"}}, {{"click", "mail"}}, {{"frames", 1}}});
    // Comparing the whole list checks the order and also that each click recorded its address
    // once.
    EXPECT_EQ(recorded(s), (std::vector<std::string>{"https://example.com/rodovia?from=game",
                                                     "mailto:contato@example.com"}));
    EXPECT_EQ(s.world->log().errorCount(), 0u);
}

TEST(OpenBrowser, AddressesThePlatformMustNotOpenAreRefusedAndLogged) {
    NetSession s("open_browser_scene.json", kRecord);
    s.play({{{"frames", 1}}});
    // In turn: two schemes that are refused, no address at all, a web scheme without a host, and a
    // name without a scheme.
    for (const char* address :
         {"javascript:alert(1)", "file:///etc/passwd", "", "https://", "notes.txt"}) {
        SCOPED_TRACE(address);
        // Cleared for each address, so that the one line expected below belongs to this address.
        s.world->log().clear();
        s.play({{{"call", "links"},
                 {"component", "OpenBrowser"},
                 {"operation", "OpenHTML"},
                 {"argument", address}}});
        auto lines = s.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        // Only the start of the message is compared, so the reason after it may differ from
        // address to address.
        EXPECT_NE(lines[0].text.find("cannot open address: "), std::string::npos) << lines[0].text;
    }
    EXPECT_TRUE(recorded(s).empty());
}

TEST(OpenBrowser, StoreLinksPhoneNumbersAndPlacesAreHandedOnToo) {
    NetSession s("open_browser_scene.json", kRecord);
    s.play({{{"frames", 1}}});
    // None of these is a web address, so a check that let only web schemes through would fail
    // here.
    const std::vector<std::string> addresses = {"market://details?id=com.example.rodovia",
                                                "tel:+55-11-5555-0100", "geo:-23.55,-46.63"};
    for (const auto& address : addresses) {
        s.play({{{"call", "links"},
                 {"component", "OpenBrowser"},
                 {"operation", "OpenHTML"},
                 {"argument", address}}});
    }
    EXPECT_EQ(recorded(s), addresses);
    EXPECT_EQ(s.world->log().errorCount(), 0u);
}

TEST(OpenBrowser, WithNoHandlerInstalledTheFailureIsLogged) {
    // PATH names a folder that does not exist, so xdg-open is not found even on a machine that has
    // it. The session keeps this PATH until it is destroyed, so it still holds when the click is
    // played.
    NetSession s("open_browser_scene.json",
                 {{"RODOVIA_OPEN_ADDRESS", "open"}, {"PATH", "/nonexistent-rodovia-bin"}});
    s.play({{{"frames", 1}}, {{"click", "site"}}, {{"frames", 1}}});
    auto lines = s.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text,
              "cannot open address: no program to open it (xdg-open: No such file or directory): "
              "https://example.com/rodovia?from=game");
}

TEST(NetSettings, UnknownValuesAreReportedAndTheDefaultsApply) {
    NetSession s("open_browser_scene.json",
                 {{"RODOVIA_NETWORK", "sometimes"}, {"RODOVIA_OPEN_ADDRESS", "print"}});
    std::vector<std::string> errors;
    // The settings are read while the World is made, so their errors are in setupLines and no
    // longer in the log. The filter drops lines from other parts of the setup.
    for (const auto& l : s.setupLines) {
        if (l.level == LogLevel::Error && l.text.starts_with("RODOVIA_")) errors.push_back(l.text);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "RODOVIA_NETWORK=\"sometimes\" is not one of online, offline, probe; "
                          "using \"probe\"",
                          "RODOVIA_OPEN_ADDRESS=\"print\" is not one of open, record; using "
                          "\"open\"",
                      }));
    // The messages name the values that take over; this checks that the same values are really in
    // use.
    const NetSettings& settings = s.world->system<NetSystem>()->settings();
    EXPECT_EQ(settings.reachability.mode, ReachabilityMode::Probe);
    EXPECT_EQ(settings.openMode, OpenAddressMode::Open);
}

}  // namespace
}  // namespace rodovia
