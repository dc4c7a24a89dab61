#include "game/building/Inventory.h"
