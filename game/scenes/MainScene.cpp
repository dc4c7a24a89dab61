#include "game/scenes/MainScene.h"
