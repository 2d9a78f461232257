#include "engine/net/web_address.h"

#include <gtest/gtest.h>

#include "engine/net/open_address.h"

namespace rodovia {
namespace {

TEST(WebAddress, SchemeIsLowerCasedAndNeedsALetterFirst) {
    EXPECT_EQ(addressScheme("HTTPS://example.com"), "https");
    EXPECT_EQ(addressScheme("mailto:someone@example.com"), "mailto");
    EXPECT_EQ(addressScheme("svn+ssh://host/x"), "svn+ssh");
    EXPECT_EQ(addressScheme("example.com/a:b"), "");
    EXPECT_EQ(addressScheme("1http://x"), "");
    EXPECT_EQ(addressScheme(":nothing"), "");
    EXPECT_EQ(addressScheme("no colon"), "");
}

struct AddressCase {
    const char* address;
    const char* refusal;  // "" when accepted
};

class OpenableAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddress, OnlyWebAndMailAddressesPass) {
    const auto& [address, refusal] = GetParam();
    EXPECT_EQ(checkAddress(address, {"http", "https", "mailto"}), refusal) << address;
}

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
                    AddressCase{"mailto:", "invalid address"}),
    [](const testing::TestParamInfo<AddressCase>& param) {
        return std::string(param.param.refusal[0] == '\0' ? "Accepted" : "Refused") +
               std::to_string(param.index);
    });

TEST(OpenAddress, RefusedAddressesNeverReachThePlatform) {
    // Each of these returns before SDL is asked, so no handler starts during the test.
    for (const char* address : {"file:///etc/passwd", "", "$(reboot)", "https://x/ y"}) {
        const OpenAddressResult result = openAddress(address);
        EXPECT_FALSE(result.ok()) << address;
        EXPECT_NE(result.error.find(address), std::string::npos) << result.error;
    }
    EXPECT_EQ(openAddress("ftp://example.com").error, "scheme not allowed: ftp://example.com");
}

}  // namespace
}  // namespace rodovia
