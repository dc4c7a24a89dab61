#include "game/building/MoveObject.h"
