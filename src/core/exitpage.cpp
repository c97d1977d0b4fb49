#include "exitpage.h"
