#pragma once
// The animation stand-in in one include.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/animation/TweenEasing.h"
