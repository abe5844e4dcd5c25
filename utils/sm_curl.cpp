#include "utils/sm_curl.h"

bool CurlListAppend(CurlList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) return false;
    list.release();  // the old head is part of the list `grown` starts
    list.reset(grown);
    return true;
}
