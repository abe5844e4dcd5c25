#pragma once
// What the user manager asks of a login object: whether it holds an access
// token, and a copy of that token.

#include <string>

class IUser {
  public:
    virtual bool IsLoggedIn() = 0;
    virtual std::string GetToken() = 0;

  protected:
    // Login objects are process-wide singletons, never deleted through this interface.
    ~IUser() = default;
};
