// Registers the engine's widget types with a template loader's type list.
#pragma once

#include "engine/template/fields.h"

namespace qw {
void registerEngineComponents(ComponentTypes& types);
}
