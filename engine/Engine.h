#pragma once
// The engine core's objects, scenes, frames and maths in one include. The worker threads
// (engine/core/Threads.h) and the main-thread queue (engine/core/MainThread.h) are included by
// the few sources that use them: their thread headers cost every other source of the game.
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
