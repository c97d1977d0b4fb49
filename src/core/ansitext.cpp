#include "ansitext.h"
