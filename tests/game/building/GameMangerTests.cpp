#include "game/building/GameManger.h"
