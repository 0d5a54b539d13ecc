/*
 * Registers the Recorder test component with the engine's type registry.
 */
#include "tests/engine/core/core_test_types.h"

#include "engine/core/type_registry.h"

using coretest::Recorder;
ENG_REGISTER_COMPONENT(Recorder)
