// Registers the test views of ui_fixture.h, so their templates can name them.

#include "engine/core/type_registry.h"
#include "tests/game/ui/ui_fixture.h"

ENG_REGISTER_COMPONENT(game::testing::UiTestPanel)
ENG_REGISTER_COMPONENT(game::testing::UiTestPanelChild)
ENG_REGISTER_COMPONENT(game::testing::UiTestCanvasView)
