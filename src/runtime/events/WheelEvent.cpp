#include "runtime/events/WheelEvent.h"
