#include "bannercheck.h"
