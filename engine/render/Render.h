#pragma once
// The render and particle stand-ins in one include.
#include "engine/render/Camera.h"
#include "engine/render/Cloth.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TimedDeactivation.h"
#include "engine/render/TrailRenderer.h"
