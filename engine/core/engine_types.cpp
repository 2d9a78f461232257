/*
 * Registers the engine's user interface components, each under a name string. That string is
 * separate from the class name and may differ from it: TextLabel goes by "Text", FillImage by
 * "Image" and WidgetStack by "Stack".
 */
#include "engine/core/engine_types.h"

#include "engine/meta/type_registry.h"
#include "engine/ui/active_switch.h"
#include "engine/ui/button.h"
#include "engine/ui/fill_image.h"
#include "engine/ui/icon.h"
#include "engine/ui/map_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widget_stack.h"

namespace rodovia {

void registerEngineTypes(TypeRegistry& registry) {
    registry.add<TextLabel>("Text");
    registry.add<Slider>("Slider");
    registry.add<Button>("Button");
    registry.add<ActiveSwitch>("ActiveSwitch");
    registry.add<FillImage>("Image");
    registry.add<WidgetStack>("Stack");
    registry.add<MapView>("MapView");
    registry.add<Icon>("Icon");
}

}  // namespace rodovia
