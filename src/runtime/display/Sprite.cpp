#include "runtime/display/Sprite.h"
