#include "tests/support/standin_accounts.h"

#include <gtest/gtest.h>

#include "tests/support/standin.h"

namespace sm_test {

bool StandInAccounts(const nlohmann::json& settings) {
    std::string reply;
    return StandInControl("POST", "/__standin/accounts", settings.dump(), reply);
}

int StandInQrPolls(const std::string& kind) {
    std::string reply;
    if (!StandInControl("GET", "/__standin/accounts", "", reply)) return -1;
    try {
        // at throws on a missing key and get<int> throws on a value that is not a number; both are
        // caught below.
        return nlohmann::json::parse(reply).at("polls").at(kind).get<int>();
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << "unexpected reply " << reply << ": " << e.what();
        return -1;
    }
}

}  // namespace sm_test
