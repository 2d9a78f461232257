#include "game/road/Tanque.h"
