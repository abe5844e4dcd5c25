#pragma once
// A URL scheme whose handler, for the lifetime of the object, is
// url_recorder.exe beside the test executable, which writes each URL it
// receives to a file. Lets tests open "the browser" without one: a private
// scheme is registered in the test's Wine prefix, and a scheme the prefix
// already has (http, https) gets the recorder in place of its own handler,
// which comes back afterwards.

#include <string>

namespace sm_test {

class PrivateUrlScheme {
  public:
    // `scheme` without the colon ("smtest", "https"); `output` the file the handler writes.
    PrivateUrlScheme(const std::wstring& scheme, const std::wstring& output);
    ~PrivateUrlScheme();
    PrivateUrlScheme(const PrivateUrlScheme&) = delete;
    PrivateUrlScheme& operator=(const PrivateUrlScheme&) = delete;

    bool Ok() const { return ok_; }

  private:
    bool TakeOver(const std::wstring& command);
    void GiveBack();

    std::wstring scheme_;
    bool ok_ = false;
    bool takenOver_ = false;
};

}  // namespace sm_test
