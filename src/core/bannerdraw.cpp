#include "bannerdraw.h"
