#include "utils/sm_http.h"

#include <gtest/gtest.h>
