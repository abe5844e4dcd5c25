#pragma once
// A private URL scheme registered in the test's Wine prefix for the lifetime
// of the object, whose handler (url_recorder.exe beside the test executable)
// writes each URL it receives to a file. Lets tests open "the browser"
// without one.

#include <string>

namespace sm_test {

class PrivateUrlScheme {
  public:
    // `scheme` without the colon ("smtest"); `output` the file the handler writes.
    PrivateUrlScheme(const std::wstring& scheme, const std::wstring& output);
    ~PrivateUrlScheme();
    PrivateUrlScheme(const PrivateUrlScheme&) = delete;
    PrivateUrlScheme& operator=(const PrivateUrlScheme&) = delete;

    bool Ok() const { return ok_; }

  private:
    std::wstring scheme_;
    bool ok_ = false;
};

}  // namespace sm_test
