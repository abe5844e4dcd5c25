#include "utils/sm_curl_transfers.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>

#include "utils/sm_log.h"

namespace sm {

namespace {

// Namespace-scope and never freed: transfers may still run while the process
// runs its exit-time destructors.
std::atomic<bool> g_stopping{false};
std::mutex g_transfersMutex;
std::set<CURL*>* g_transfers = nullptr;  // guarded by g_transfersMutex
HANDLE g_noneLeft = nullptr;             // manual-reset event, set while g_transfers is empty

// libcurl calls it at least once a second during a transfer and after each
// wait on its sockets; non-zero ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int AbortWhenStopping(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return g_stopping ? 1 : 0; }

}  // namespace

CURLcode CurlTrackTransfer(CURL* handle) {
    {
        std::lock_guard<std::mutex> lock(g_transfersMutex);
        if (!g_transfers) g_transfers = new std::set<CURL*>();
        if (!g_noneLeft) g_noneLeft = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        g_transfers->insert(handle);
        if (g_noneLeft) ResetEvent(g_noneLeft);
    }
    CURLcode rc = curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopping);
    if (rc != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_XFERINFOFUNCTION, ...) failed with {}, {}", static_cast<int>(rc),
                     curl_easy_strerror(rc));
        return rc;
    }
    rc = curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    if (rc != CURLE_OK) {
        SM_LOG_ERROR("curl_easy_setopt(..., CURLOPT_NOPROGRESS, 0) failed with {}, {}", static_cast<int>(rc),
                     curl_easy_strerror(rc));
    }
    return rc;
}

void CurlUntrackTransfer(CURL* handle) {
    std::lock_guard<std::mutex> lock(g_transfersMutex);
    if (!g_transfers || g_transfers->erase(handle) == 0) return;
    if (g_transfers->empty() && g_noneLeft) SetEvent(g_noneLeft);
}

bool CurlStopTransfers(unsigned long waitMs) {
    g_stopping = true;
    HANDLE noneLeft = nullptr;
    size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(g_transfersMutex);
        if (!g_transfers || g_transfers->empty()) return true;
        noneLeft = g_noneLeft;
        count = g_transfers->size();
    }
    if (!noneLeft) {
        SM_LOG_ERROR("no event to wait for the end of {} transfers", count);
        return false;
    }
    SM_LOG_INFO("stopping {} transfers in flight", count);
    const ULONGLONG until = GetTickCount64() + waitMs;
    for (;;) {
        // Serve what is already waiting first: the wait below wakes only for
        // messages sent after the last look at the queue. A transfer's thread
        // may be sending to this one's windows.
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < until ? static_cast<DWORD>(until - now) : 0;
        const DWORD r = MsgWaitForMultipleObjects(1, &noneLeft, FALSE, left, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) return true;
        if (r == WAIT_TIMEOUT) break;
        if (r != WAIT_OBJECT_0 + 1) {
            SM_LOG_ERROR("MsgWaitForMultipleObjects failed with {}, last error {}", r, GetLastError());
            break;
        }
    }
    std::lock_guard<std::mutex> lock(g_transfersMutex);
    SM_LOG_WARN("{} transfers still in flight after {} ms", g_transfers->size(), waitMs);
    return g_transfers->empty();
}

}  // namespace sm
