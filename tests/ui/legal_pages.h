#pragma once
// The maker's user agreement and privacy policy: the addresses that the login
// window's and the settings page's skins link to.

namespace ui_test {

constexpr char kUserAgreementUrl[] = "https://www.sunmere.com/agreement/user.html";
constexpr char kPrivacyPolicyUrl[] = "https://www.sunmere.com/agreement/privacy.html";
// What the two have in common, replaced in test copies of the skins by a
// private scheme whose handler records what "the browser" was asked to open.
constexpr char kLegalPagesBase[] = "https://www.sunmere.com/agreement/";

}  // namespace ui_test
