#pragma once
// The wallet label: shows the money and is the one place that saves it, every frame.
// Keys "e" and "t" add and take 10000; MaisDinheiro (a button) adds 10000.
//
// Scene fields: DinheiroUI (the label).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/text_label.h"

namespace rodovia {

class Dinheiro : public Component {
  public:
    Ref<TextLabel> DinheiroUI;

    void onTick() override;
    void MaisDinheiro();

    static void reflect(TypeBuilder<Dinheiro>& t) {
        FIELD(t, DinheiroUI);
        OPERATION(t, MaisDinheiro);
    }
};

}  // namespace rodovia
