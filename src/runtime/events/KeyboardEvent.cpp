#include "runtime/events/KeyboardEvent.h"
