/*
 * Checks which addresses the engine passes to the platform and how a failed launch comes back. Two
 * tables pair an address with its expected refusal, one run against an explicit scheme list and
 * the other against the wider rule for opening. The handler tests replace PATH with a private
 * directory holding a generated shell script, so openAddress runs that script. A successful result
 * means only that the handler was started, so those tests then poll for what the child wrote or
 * for the reason passed to the callback.
 */
#include "engine/net/web_address.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/open_address.h"

namespace rodovia {
namespace {

TEST(WebAddress, SchemeIsLowerCasedAndNeedsALetterFirst) {
    EXPECT_EQ(addressScheme("HTTPS://example.com"), "https");
    EXPECT_EQ(addressScheme("mailto:someone@example.com"), "mailto");
    EXPECT_EQ(addressScheme("svn+ssh://host/x"), "svn+ssh");
    // The slash comes before the colon and cannot be part of a scheme, so this colon does not end
    // one.
    EXPECT_EQ(addressScheme("example.com/a:b"), "");
    EXPECT_EQ(addressScheme("1http://x"), "");
    EXPECT_EQ(addressScheme(":nothing"), "");
    EXPECT_EQ(addressScheme("no colon"), "");
}

// Shared by both tables, so one address may be accepted in one and refused in the other, as ftp
// is.
struct AddressCase {
    const char* address;
    const char* refusal;  // "" when accepted
};

class OpenableAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddress, OnlyWebAndMailAddressesPass) {
    const auto& [address, refusal] = GetParam();
    EXPECT_EQ(checkAddress(address, {"http", "https", "mailto"}), refusal) << address;
}

// The refusal depends on what fails. A well-formed ftp address has a scheme outside the list, so
// it gets "scheme not allowed"; "https:example.com" has a listed scheme but no "//" and host, so
// it gets "invalid address", as does an address with no scheme at all.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenableAddress,
    testing::Values(AddressCase{"https://example.com/page?a=1&b=2", ""},
                    AddressCase{"http://127.0.0.1:8080/", ""},
                    AddressCase{"HTTP://EXAMPLE.COM", ""},
                    AddressCase{"mailto:someone@example.com", ""}, AddressCase{"", "empty address"},
                    AddressCase{"file:///etc/passwd", "scheme not allowed"},
                    AddressCase{"javascript:alert(1)", "scheme not allowed"},
                    AddressCase{"ftp://example.com/x", "scheme not allowed"},
                    AddressCase{"intent://x#Intent;end", "scheme not allowed"},
                    AddressCase{"example.com", "invalid address"},
                    AddressCase{"-a https://x", "invalid address"},
                    AddressCase{"https://example.com/a b", "invalid address"},
                    AddressCase{"https://example.com/\nrm -rf", "invalid address"},
                    AddressCase{"https://", "invalid address"},
                    AddressCase{"http://:8080/", "invalid address"},
                    AddressCase{"http:/nohost", "invalid address"},
                    AddressCase{"https:example.com", "invalid address"},
                    AddressCase{"mailto:", "invalid address"}),
    [](const testing::TestParamInfo<AddressCase>& param) {
        // GoogleTest names may hold only letters, digits and underscores, so the address itself
        // cannot be used. The index keeps names unique: the first row becomes Accepted0 and the
        // empty address Refused4.
        return std::string(param.param.refusal[0] == '\0' ? "Accepted" : "Refused") +
               std::to_string(param.index);
    });

TEST(OpenAddress, RefusedAddressesNeverReachThePlatform) {
    // Each of these returns before SDL is asked, so no handler starts during the test.
    for (const char* address : {"file:///etc/passwd", "", "$(reboot)", "https://x/ y"}) {
        const OpenAddressResult result = openAddress(address);
        EXPECT_FALSE(result.ok()) << address;
        // For the empty address find returns 0, so this line asks something only of the other
        // three.
        EXPECT_NE(result.error.find(address), std::string::npos) << result.error;
    }
    // The scheme is matched without regard to case, but the message keeps the caller's spelling.
    EXPECT_EQ(openAddress("JavaScript:alert(1)").error, "scheme not allowed: JavaScript:alert(1)");
    EXPECT_EQ(openAddress("http:/nohost").error, "invalid address: http:/nohost");
}

class HandedAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(HandedAddress, AnyWellFormedAbsoluteAddressButLocalFilesAndScripts) {
    const auto& [address, refusal] = GetParam();
    EXPECT_EQ(checkOpenableAddress(address), refusal) << address;
}

// No scheme list is given here: ftp, market, tel and geo pass, while file and javascript stay
// refused in upper or lower case. Non-ASCII text passes as UTF-8 ("caminhão"), but a control byte
// such as \x07 or the byte \xff, which never occurs in UTF-8, makes the address invalid.
INSTANTIATE_TEST_SUITE_P(
    Table, HandedAddress,
    testing::Values(
        AddressCase{"https://example.com/page?a=1&b=2", ""},
        AddressCase{"mailto:someone@example.com", ""},
        AddressCase{"market://details?id=com.example.rodovia", ""},
        AddressCase{"tel:+55-11-5555-0100", ""}, AddressCase{"geo:-23.55,-46.63?z=12", ""},
        AddressCase{"ftp://example.com/x", ""}, AddressCase{"https://example.com/caminhão", ""},
        AddressCase{"", "empty address"}, AddressCase{"file:///etc/passwd", "scheme not allowed"},
        AddressCase{"javascript:alert(1)", "scheme not allowed"},
        AddressCase{"JavaScript:alert(1)", "scheme not allowed"},
        AddressCase{"notes.txt", "invalid address"}, AddressCase{"tel:", "invalid address"},
        AddressCase{"http:/nohost", "invalid address"}, AddressCase{"https://", "invalid address"},
        AddressCase{"geo:1,2\x07", "invalid address"},
        AddressCase{"https://example.com/\xff", "invalid address"},
        AddressCase{"market://x y", "invalid address"}),
    [](const testing::TestParamInfo<AddressCase>& param) {
        return std::string(param.param.refusal[0] == '\0' ? "Accepted" : "Refused") +
               std::to_string(param.index);
    });

// Puts a handler of our own first on PATH (or none at all) for the life of the object.
class FakeHandler {
  public:
    // `script` is the body of a shell script run as the handler; empty: no handler at all.
    explicit FakeHandler(const std::string& script) {
        // The process id keeps test processes running side by side apart. Two of these objects
        // alive in one process would share the directory, so use one at a time.
        dir_ = std::filesystem::temp_directory_path() /
               ("rodovia-handler-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!script.empty()) {
            const auto path = dir_ / kDesktopAddressHandler;
            // The temporary stream closes at the end of this statement, so the script is
            // completely written before anything runs it.
            std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
            // The script must be executable to be started as a program; owner_all includes that
            // bit.
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        }
        const char* old = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer getenv returned.
        oldPath_ = old ? old : "";
        // PATH becomes this directory alone, so an installed handler cannot be found and an empty
        // script really means no handler.
        setenv("PATH", dir_.c_str(), 1);
    }
    ~FakeHandler() {
        setenv("PATH", oldPath_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    [[nodiscard]] std::filesystem::path file(const char* name) const { return dir_ / name; }

  private:
    std::filesystem::path dir_;
    std::string oldPath_;
};

// What the handler wrote, once it has written something (printf writes in one go).
std::string waitForFile(const std::filesystem::path& path) {
    std::string text;
    // Tries for about 5 s (500 times 10 ms). A file that does not exist yet reads as empty, and on
    // timeout the empty text is returned, so the caller's comparison fails instead of hanging.
    for (int i = 0; i < 500 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    return text;
}

TEST(OpenAddress, WithoutAHandlerTheFailureIsReported) {
    FakeHandler none("");
    const OpenAddressResult result = openAddress("https://example.com/");
    EXPECT_EQ(result.error,
              "no program to open it (xdg-open: No such file or directory): https://example.com/");
}

TEST(OpenAddress, TheHandlerGetsTheAddressAsItsOneArgumentWithNoShell) {
    // Only shell builtins: PATH holds nothing but the handler.
    FakeHandler handler("printf '%s|%s' \"$#\" \"$1\" > \"${0%/*}/got\"");
    // Characters a shell would act on reach the handler untouched.
    const std::string address = "https://example.com/?q=$(touch%20x)&a='b'`c`;d";
    ASSERT_TRUE(openAddress(address).ok());
    // The leading "1" shows that the address arrived whole, not split into several arguments.
    EXPECT_EQ(waitForFile(handler.file("got")), "1|" + address);
}

TEST(OpenAddress, AHandlerThatFailsIsReported) {
    FakeHandler failing("exit 3");
    std::mutex mutex;
    std::string reason;
    // The launch itself succeeds, so the result is ok; exit status 3 is known only later and comes
    // through the callback. The mutex guards the string in case the callback runs on another
    // thread.
    ASSERT_TRUE(openAddress("tel:+5511", [&](std::string why) {
                    std::lock_guard lock(mutex);
                    reason = std::move(why);
                }).ok());
    for (int i = 0; i < 500; ++i) {
        {
            // The lock lives only in this inner block, so the callback can take it while the loop
            // sleeps.
            std::lock_guard lock(mutex);
            if (!reason.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(reason, "xdg-open could not open tel:+5511 (exit status 3)");
}

}  // namespace
}  // namespace rodovia
