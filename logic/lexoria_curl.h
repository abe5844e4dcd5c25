#pragma once
// libcurl set-up shared by the engine's own transfers.

#include <curl/curl.h>

#include "utils/sm_curl.h"

// Server certificates and host names are checked against the system's
// certificate store and the authorities of ExtraCaFile().
CURLcode CurlVerifyPeer(CURL* handle);
