#pragma once
// The selected truck's card in the garage: its name and class in the player's language, a few
// figures from its vehicle data (power, top speed, weight), and "owned" in place of the price
// once the purchase bar offers it to drive.
//
// Scene fields: Nome, Classe, Ficha (text labels), Preco (the price label's object, shown
// while the truck is locked), Possuido (the "owned" label's object), Barra (the purchase bar,
// whose owned latches it follows), Modelos (each truck's entry in the vehicle table,
// "truck00"...), Tabela (the vehicle table under the assets folder).
// Words: "truck.<index>" the name, "truck.class.<class>", "garage.stats" {0} power in cv,
// {1} top speed in km/h, {2} weight in tonnes.
#include <memory>
#include <string>

#include "engine/core/array.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/meta/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/garage/BarBloqueio.h"

namespace rodovia {

class VehicleTable;

class FichaCaminhao : public Component {
  public:
    Ref<TextLabel> Nome;
    Ref<TextLabel> Classe;
    Ref<TextLabel> Ficha;
    Ref<SceneObject> Preco;
    Ref<SceneObject> Possuido;
    Ref<BarBloqueio> Barra;
    Array<std::string> Modelos;
    std::string Tabela = "config/vehicles.json";

    FichaCaminhao();
    ~FichaCaminhao() override;

    void onTick() override;

    static void reflect(TypeBuilder<FichaCaminhao>& t);

  private:
    static void say(TextLabel& label, std::string key, std::vector<std::string> args = {});

    std::shared_ptr<const VehicleTable> table_;
    bool reported_ = false;
};

}  // namespace rodovia
