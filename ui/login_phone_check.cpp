/*
 * Checks in order the length of 11, a leading '1', then that every character is a decimal digit,
 * warning at the first failure and returning false.
 */
#include "ui/login_phone_check.h"

#include "utils/sm_log.h"

bool IsPhoneValid(const std::string& phone) {
    if (phone.size() != 11) {
        SM_LOG_WARN("phone number {} length is invalid", phone);
        return false;
    }
    if (phone[0] != '1') {
        SM_LOG_WARN("phone number {} is not begin with 1", phone);
        return false;
    }
    for (char c : phone) {
        if (c < '0' || c > '9') {
            SM_LOG_WARN("phone number {} has char {} witch is not a numeric char", phone, c);
            return false;
        }
    }
    return true;
}
