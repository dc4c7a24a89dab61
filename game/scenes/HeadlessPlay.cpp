#include "game/scenes/HeadlessPlay.h"
