#pragma once
// The process's transfers in flight, and their end before the process ends.
//
// A transfer counts from the moment the shared options are set on its easy
// handle (CurlSetCommonOptions) to the cleanup of that handle (CurlEasy's
// deleter). A process that ends while one of its threads waits on a socket
// leaves that wait to the system: Wine's server then keeps the socket, and
// keeps polling it, for as long as it runs. The exit paths that end the
// process at once therefore first call CurlStopTransfers: every transfer then
// ends at its next progress call, on its own thread, which closes its sockets
// after its waits have returned.

#include <curl/curl.h>

namespace sm {

// Counts `handle` among the transfers in flight (again: no change) and sets
// the progress callback that aborts it once the transfers are stopped. A
// failing option is logged by name and its code returned.
CURLcode CurlTrackTransfer(CURL* handle);
// The handle is about to be cleaned up: no longer in flight.
void CurlUntrackTransfer(CURL* handle);

// Asks every transfer in flight to end (later ones end at once) and waits
// until each has returned and its handle is being cleaned up, at most
// `waitMs`, serving the messages that other threads send to this one
// meanwhile. True when none is left.
bool CurlStopTransfers(unsigned long waitMs);

}  // namespace sm
