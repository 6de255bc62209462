#include "core/statemachine/StateMachine.h"
