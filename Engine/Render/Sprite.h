#pragma once
// The sprite type lives with the other drawing types both Render and UI use; this header
// stays for the game code that includes it from here.

#include "Engine/Draw/Sprite.h"
