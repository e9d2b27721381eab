#include "com/tarnwick/conf/GameConfigDispatcher.h"

namespace tarnwick::conf {

GameConfigDispatcher::GameConfigDispatcher()
    : Singleton("[GameConfigDispatcher] Can not instantiate singleton class GameConfigDispatcher.") {}

}  // namespace tarnwick::conf
