#pragma once
// The phone number check of the login window: eleven digits beginning with 1.

#include <string>

// True for a valid number; otherwise warns why (length, first character, or
// the first character that is not a digit) and returns false.
bool IsPhoneValid(const std::string& phone);
