#pragma once
// Sign-in in the user's web browser (QQ, WeChat): the server hands out a login
// page and a state text, the page is opened in the default browser, and a
// worker thread asks the server every 2000 ms, with the state, for the access
// token until the user has finished or the login is stopped.
//
// `Names` gives the class name used in log lines and the two request paths:
//   static constexpr const char* kClass, kPagePath, kPollPath.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "logic/iuser.h"
#include "utils/sm_worker_thread.h"

template <typename Names>
class QrLogin : public IUser {
  public:
    // True when a token is held already or a worker has been started.
    bool Login();
    // Stops and joins an earlier worker, then starts a new one with no token.
    bool StartWorker();
    // Stops the worker, waking it from its wait between polls, and joins it.
    void StopWorker();
    // Drops the token and asks the worker to stop; neither wakes nor joins it.
    void Reset();

    // When a token is held the finished worker is joined first.
    bool IsLoggedIn() override;
    std::string GetToken() override;

    static bool ParseQrUrl(const std::string& reply, std::string& state, std::string& url);
    static bool ParseAccessToken(const std::string& reply, std::string& token);

  protected:
    QrLogin() = default;
    ~QrLogin();

  private:
    void Worker();
    bool Stopped();                                  // logs "worker stopped" when set
    std::string PollToken(const std::string& body);  // empty when stopped

    std::mutex token_mutex_;
    std::atomic<bool> stop_{true};
    std::mutex worker_mutex_;
    std::condition_variable worker_cv_;
    sm::WorkerThread worker_;
    std::string token_;
};
