#include "engine/render/Light.h"

#include "engine/loop/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Light::Light() : world(&Engine::Current().render()) { world->lights().Add(*this); }

Light::~Light() { world->lights().Remove(*this); }

}  // namespace engine
