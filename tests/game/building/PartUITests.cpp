#include "game/building/PartUI.h"
