#include "game/road/Entregas.h"
